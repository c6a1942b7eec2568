<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="physicsTiles" tilewidth="16" tileheight="16" tilecount="4" columns="4">
 <image source="physicsTiles.png" width="64" height="16"/>
 <tile id="2">
  <properties>
   <property name="LOLWUT" value="None"/>
  </properties>
  <animation>
   <frame tileid="2" duration="250"/>
   <frame tileid="3" duration="250"/>
  </animation>
 </tile>
</tileset>
