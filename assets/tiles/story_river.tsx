<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="story_river" tilewidth="16" tileheight="16" tilecount="20" columns="8">
 <image source="story_river.png" width="128" height="48"/>
 <tile id="0" type="top"/>
 <tile id="1" type="fill"/>
 <tile id="2" type="platform">
  <objectgroup draworder="index" id="2">
   <object id="1" x="0" y="0" width="16" height="5"/>
  </objectgroup>
 </tile>
 <tile id="3" type="back"/>
 <tile id="4" type="back2"/>
 <tile id="5" type="decoA"/>
 <tile id="6" type="decoB"/>
 <tile id="7" type="decoC"/>
 <tile id="8" type="door"/>
 <tile id="9" type="brick"/>
 <tile id="10" type="roof"/>
 <tile id="11" type="window"/>
 <tile id="12" type="sign"/>
 <tile id="13" type="far"/>
 <tile id="14" type="canopy"/>
 <tile id="15" type="top2"/>
 <tile id="16" type="floor"/>
 <tile id="17" type="water"/>
 <tile id="18" type="boatL"/>
 <tile id="19" type="boatR"/>
</tileset>
