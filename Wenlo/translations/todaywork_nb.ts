<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>%1 to %2</source>
        <translation>%1 til %2</translation>
    </message>
    <message>
        <source>Couldn&apos;t be saved: %1</source>
        <translation>Kunne ikke lagres: %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t finish: %1</source>
        <translation>Kunne ikke fullføre: %1</translation>
    </message>
    <message>
        <source>From your conversations</source>
        <translation>Fra samtalene dine</translation>
    </message>
    <message>
        <source>Noticed</source>
        <translation>Lagt merke til</translation>
    </message>
    <message>
        <source>Suggested routines</source>
        <translation>Foreslåtte rutiner</translation>
    </message>
    <message>
        <source>Target: %1</source>
        <translation>Mål: %1</translation>
    </message>
    <message>
        <source>This month so far</source>
        <translation>Denne måneden så langt</translation>
    </message>
</context>
</TS>
