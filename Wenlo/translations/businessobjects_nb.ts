<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>%1 related to</source>
        <translation>%1 knyttet til</translation>
    </message>
    <message>
        <source>Show every one</source>
        <translation>Vis alle</translation>
    </message>
    <message>
        <source>Show every one, not only those related to %1</source>
        <translation>Vis alle, ikke bare dem som er knyttet til %1</translation>
    </message>
    <message>
        <source>Nothing here yet</source>
        <translation>Ingenting her ennå</translation>
    </message>
    <message>
        <source>In 1 system</source>
        <translation>I 1 system</translation>
    </message>
    <message>
        <source>In %1 systems</source>
        <translation>I %1 systemer</translation>
    </message>
    <message>
        <source>What your connected systems know appears here.</source>
        <translation>Det de tilkoblede systemene dine vet, vises her.</translation>
    </message>
</context>
</TS>
