<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>Do</source>
        <translation>Gjør</translation>
    </message>
    <message>
        <source>Don&apos;t</source>
        <translation>Unngå</translation>
    </message>
    <message>
        <source>Add item</source>
        <translation>Legg til punkt</translation>
    </message>
    <message>
        <source>Item %1</source>
        <translation>Punkt %1</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <source>Add example</source>
        <translation>Legg til eksempel</translation>
    </message>
    <message>
        <source>Say this</source>
        <translation>Si dette</translation>
    </message>
    <message>
        <source>Not this</source>
        <translation>Ikke dette</translation>
    </message>
    <message>
        <source>Add date</source>
        <translation>Legg til dato</translation>
    </message>
    <message>
        <source>Essential</source>
        <translation>Viktig</translation>
    </message>
    <message>
        <source>Not a number</source>
        <translation>Ikke et tall</translation>
    </message>
    <message>
        <source>Choose a %1</source>
        <translation>Velg %1</translation>
    </message>
    <message>
        <source>name@company.com</source>
        <translation>navn@firma.no</translation>
    </message>
    <message>
        <source>Write…</source>
        <translation>Skriv …</translation>
    </message>
</context>
</TS>
