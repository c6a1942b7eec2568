<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="story_world" tilewidth="16" tileheight="16" tilecount="90" columns="16">
 <image source="story_world.png" width="256" height="96"/>
 <tile id="0" type="water">
  <properties>
   <property name="terrainType" value="Water"/>
   <property name="LOLWUT" value="Grid"/>
  </properties>
  <animation>
   <frame tileid="0" duration="600"/>
   <frame tileid="1" duration="600"/>
  </animation>
 </tile>
 <tile id="1" type="water2">
  <properties>
   <property name="terrainType" value="Water"/>
   <property name="LOLWUT" value="Grid"/>
  </properties>
 </tile>
 <tile id="2" type="grass">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="3" type="road_ns">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="4" type="desert">
  <properties>
   <property name="terrainType" value="Desert"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="5" type="forest">
  <properties>
   <property name="terrainType" value="Forest"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="6" type="snow">
  <properties>
   <property name="terrainType" value="Snow"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="7" type="snowforest">
  <properties>
   <property name="terrainType" value="SnowForest"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="8" type="mountain">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="Grid"/>
  </properties>
 </tile>
 <tile id="9" type="snowpeak">
  <properties>
   <property name="terrainType" value="Snow"/>
   <property name="LOLWUT" value="Grid"/>
  </properties>
 </tile>
 <tile id="10" type="shore_s">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="11" type="bridge_ns">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="12" type="road_spot">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="13" type="road_n">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="14" type="road_e">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="15" type="road_ne">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="16" type="road_s">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="17" type="road_es">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="18" type="road_nes">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="19" type="road_w">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="20" type="road_nw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="21" type="road_ew">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="22" type="road_new">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="23" type="road_sw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="24" type="road_nsw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="25" type="road_esw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="26" type="road_nesw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="27" type="bridge_ew">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="28" type="shore_n">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="29" type="shore_e">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="30" type="shore_ne">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="31" type="shore_ns">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="32" type="shore_es">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="33" type="shore_nes">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="34" type="shore_w">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="35" type="shore_nw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="36" type="shore_ew">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="37" type="shore_new">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="38" type="shore_sw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="39" type="shore_nsw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="40" type="shore_esw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="41" type="shore_nesw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="42" type="desertroad_spot">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="43" type="desertroad_n">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="44" type="desertroad_e">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="45" type="desertroad_ne">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="46" type="desertroad_s">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="47" type="desertroad_ns">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="48" type="desertroad_es">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="49" type="desertroad_nes">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="50" type="desertroad_w">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="51" type="desertroad_nw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="52" type="desertroad_ew">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="53" type="desertroad_new">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="54" type="desertroad_sw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="55" type="desertroad_nsw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="56" type="desertroad_esw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="57" type="desertroad_nesw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="58" type="snowroad_spot">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="59" type="snowroad_n">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="60" type="snowroad_e">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="61" type="snowroad_ne">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="62" type="snowroad_s">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="63" type="snowroad_ns">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="64" type="snowroad_es">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="65" type="snowroad_nes">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="66" type="snowroad_w">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="67" type="snowroad_nw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="68" type="snowroad_ew">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="69" type="snowroad_new">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="70" type="snowroad_sw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="71" type="snowroad_nsw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="72" type="snowroad_esw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="73" type="snowroad_nesw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="74" type="forestroad_spot">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="75" type="forestroad_n">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="76" type="forestroad_e">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="77" type="forestroad_ne">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="78" type="forestroad_s">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="79" type="forestroad_ns">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="80" type="forestroad_es">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="81" type="forestroad_nes">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="82" type="forestroad_w">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="83" type="forestroad_nw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="84" type="forestroad_ew">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="85" type="forestroad_new">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="86" type="forestroad_sw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="87" type="forestroad_nsw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="88" type="forestroad_esw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="89" type="forestroad_nesw">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
</tileset>
