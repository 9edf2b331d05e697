<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>%1 other fields are unchanged.</source>
        <translation>%1 andre felt er uendret.</translation>
    </message>
    <message>
        <source>%1 · Version %2 · Proposed %3</source>
        <translation>%1 · Versjon %2 · Foreslått %3</translation>
    </message>
    <message>
        <source>1 other field is unchanged.</source>
        <translation>1 annet felt er uendret.</translation>
    </message>
    <message>
        <source>Approve</source>
        <translation>Godkjenn</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Ikke satt</translation>
    </message>
    <message>
        <source>Note (optional)</source>
        <translation>Merknad (valgfritt)</translation>
    </message>
    <message>
        <source>Nothing to review</source>
        <translation>Ingenting å gå gjennom</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Nå</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Avvis</translation>
    </message>
    <message>
        <source>Suggested</source>
        <translation>Foreslått</translation>
    </message>
    <message>
        <source>This entry has no pending changes.</source>
        <translation>Denne oppføringen har ingen ventende endringer.</translation>
    </message>
    <message>
        <source>This version doesn&apos;t change any content.</source>
        <translation>Denne versjonen endrer ikke noe innhold.</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versjon</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>«%1»</translation>
    </message>
</context>
</TS>
