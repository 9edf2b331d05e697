<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>Good morning</source>
        <translation>God morgen</translation>
    </message>
    <message>
        <source>Good afternoon</source>
        <translation>God ettermiddag</translation>
    </message>
    <message>
        <source>Good evening</source>
        <translation>God kveld</translation>
    </message>
    <message>
        <source>Wenlo is working on “%1”…</source>
        <translation>Wenlo jobber med «%1» …</translation>
    </message>
    <message>
        <source>Nothing waits on you. Wenlo will prepare what your routines find.</source>
        <translation>Ingenting venter på deg. Wenlo forbereder det rutinene dine finner.</translation>
    </message>
    <message>
        <source>Here&apos;s what Wenlo noticed.</source>
        <translation>Dette la Wenlo merke til.</translation>
    </message>
    <message>
        <source>Prepared for you</source>
        <translation>Forberedt for deg</translation>
    </message>
    <message>
        <source>Open Review</source>
        <translation>Åpne Gjennomgang</translation>
    </message>
</context>
</TS>
