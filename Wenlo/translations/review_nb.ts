<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>Only you</source>
        <translation>Bare deg</translation>
    </message>
</context>
</TS>
