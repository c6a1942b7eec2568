<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="story_world" tilewidth="16" tileheight="16" tilecount="12" columns="12">
 <image source="story_world.png" width="192" height="16"/>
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
 <tile id="3" type="road">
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
 <tile id="10" type="shore">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="11" type="bridge">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
</tileset>
