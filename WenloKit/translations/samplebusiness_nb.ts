<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Must leave at least one record.</source>
        <translation>Minst én post må bli igjen.</translation>
    </message>
</context>
</TS>
