<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="worldTerrain" tilewidth="16" tileheight="16" tilecount="9" columns="9">
 <image source="worldTerrain.png" width="144" height="16"/>
 <tile id="0">
  <properties>
   <property name="terrainType" value="Water"/>
   <property name="LOLWUT" value="Grid"/>
  </properties>
  <animation>
   <frame tileid="0" duration="500"/>
   <frame tileid="1" duration="500"/>
  </animation>
 </tile>
 <tile id="2">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="terrainType" value="Desert"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="terrainType" value="Forest"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="terrainType" value="Snow"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="terrainType" value="SnowForest"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="terrainType" value="Grass"/>
   <property name="LOLWUT" value="None"/>
  </properties>
 </tile>
</tileset>
