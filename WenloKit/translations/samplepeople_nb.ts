<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Fiken didn&apos;t accept the API token.</source>
        <translation>Fiken godtok ikke API-tokenet.</translation>
    </message>
    <message>
        <source>Sign in to the tool first.</source>
        <translation>Logg inn i verktøyet først.</translation>
    </message>
</context>
</TS>
