<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>Couldn&apos;t draw this chart: %1</source>
        <translation>Klarte ikke å tegne denne grafen: %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t draw this chart: its %1.</source>
        <translation>Klarte ikke å tegne denne grafen: %1.</translation>
    </message>
    <message>
        <source>Lighter periods are up until today.</source>
        <translation>Lysere perioder går fram til i dag.</translation>
    </message>
    <message>
        <source>Lighter periods may be missing data.</source>
        <translation>Lysere perioder kan mangle data.</translation>
    </message>
    <message>
        <source>No data for this period.</source>
        <translation>Ingen data for denne perioden.</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ingen</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Andre</translation>
    </message>
    <message>
        <source>The rest together: %1</source>
        <translation>Resten til sammen: %1</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Totalt</translation>
    </message>
    <message>
        <source>Tried out; not an approved metric yet.</source>
        <translation>Prøvd ut; ikke en godkjent måling ennå.</translation>
    </message>
</context>
</TS>
