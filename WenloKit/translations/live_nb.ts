<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Invalid identifier %1.</source>
        <translation>Ugyldig identifikator %1.</translation>
    </message>
    <message>
        <source>That language isn&apos;t supported.</source>
        <translation>Det språket støttes ikke.</translation>
    </message>
    <message>
        <source>This isn&apos;t available yet.</source>
        <translation>Dette er ikke tilgjengelig ennå.</translation>
    </message>
</context>
</TS>
