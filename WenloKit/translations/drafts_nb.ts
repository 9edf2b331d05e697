<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Changed since it was drafted: choose what to keep</source>
        <translation>Endret siden utkastet ble laget: velg hva du vil beholde</translation>
    </message>
    <message>
        <source>Someone added this entry meanwhile</source>
        <translation>Noen la til denne oppføringen i mellomtiden</translation>
    </message>
    <message>
        <source>The entry changed since it was drafted</source>
        <translation>Oppføringen er endret siden utkastet ble laget</translation>
    </message>
    <message>
        <source>Its source changed since it was drafted</source>
        <translation>Kilden er endret siden utkastet ble laget</translation>
    </message>
    <message>
        <source>Add a title.</source>
        <translation>Legg til en tittel.</translation>
    </message>
    <message>
        <source>Enter a full link starting with https://.</source>
        <translation>Skriv inn en fullstendig lenke som begynner med https://.</translation>
    </message>
    <message>
        <source>Enter an email address, like name@example.com.</source>
        <translation>Skriv inn en e-postadresse, for eksempel ola@eksempel.no.</translation>
    </message>
    <message>
        <source>Enter the number with country code, like +47 912 34 567.</source>
        <translation>Skriv inn nummeret med landskode, for eksempel +47 912 34 567.</translation>
    </message>
    <message>
        <source>1 entry</source>
        <translation>1 oppføring</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 oppføringer</translation>
    </message>
    <message>
        <source>%1 incomplete</source>
        <translation>%1 ufullstendige</translation>
    </message>
    <message>
        <source>%1 out of date</source>
        <translation>%1 utdaterte</translation>
    </message>
    <message>
        <source>%1 with changed sources</source>
        <translation>%1 med endrede kilder</translation>
    </message>
    <message>
        <source>%1 to review</source>
        <translation>%1 til gjennomgang</translation>
    </message>
    <message>
        <source>1 question</source>
        <translation>1 spørsmål</translation>
    </message>
    <message>
        <source>%1 questions</source>
        <translation>%1 spørsmål</translation>
    </message>
    <message>
        <source>Check what&apos;s missing in our knowledge.</source>
        <translation>Sjekk hva som mangler i kunnskapen vår.</translation>
    </message>
    <message>
        <source>Make our knowledge precise enough to act on.</source>
        <translation>Gjør kunnskapen vår presis nok til å handle etter.</translation>
    </message>
    <message>
        <source>Let&apos;s fill in what&apos;s missing from our %1.</source>
        <translation>La oss fylle ut det som mangler i våre %1.</translation>
    </message>
    <message>
        <source>Check our %1 against their changed documents.</source>
        <translation>Sjekk våre %1 mot de endrede dokumentene deres.</translation>
    </message>
</context>
</TS>
