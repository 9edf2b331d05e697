<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>Drafts</source>
        <translation>Utkast</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Handlinger</translation>
    </message>
    <message>
        <source>Questions</source>
        <translation>Spørsmål</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Treff</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Endringer</translation>
    </message>
    <message>
        <source>Nothing waiting</source>
        <translation>Ingenting venter</translation>
    </message>
    <message>
        <source>%1 to %2 · %3</source>
        <translation>%1 til %2 · %3</translation>
    </message>
    <message>
        <source>Last attempt failed: %1</source>
        <translation>Siste forsøk mislyktes: %1</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Avvis</translation>
    </message>
    <message>
        <source>Set it aside without doing it</source>
        <translation>Legg den til side uten å gjøre noe</translation>
    </message>
    <message>
        <source>Can&apos;t open this</source>
        <translation>Kan ikke åpne dette</translation>
    </message>
</context>
</TS>
