<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="story_worldicons" tilewidth="16" tileheight="16" tilecount="8" columns="8">
 <image source="story_worldicons.png" width="128" height="16"/>
 <tile id="0" type="village"/>
 <tile id="1" type="castle"/>
 <tile id="2" type="cave"/>
 <tile id="3" type="gate"/>
 <tile id="4" type="peak"/>
 <tile id="5" type="town"/>
 <tile id="6" type="harbour"/>
 <tile id="7" type="tower"/>
</tileset>
