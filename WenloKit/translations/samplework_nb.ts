<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Only an action that hasn&apos;t been carried out can be dismissed.</source>
        <translation>Bare en handling som ikke er utført, kan avvises.</translation>
    </message>
    <message>
        <source>This run isn&apos;t running.</source>
        <translation>Denne kjøringen pågår ikke.</translation>
    </message>
    <message>
        <source>%1 didn&apos;t accept this key.</source>
        <translation>%1 godtok ikke denne nøkkelen.</translation>
    </message>
    <message>
        <source>Paste the %1 API key.</source>
        <translation>Lim inn API-nøkkelen fra %1.</translation>
    </message>
</context>
</TS>
