<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nei</translation>
    </message>
    <message>
        <source>Unnamed</source>
        <translation>Uten navn</translation>
    </message>
    <message>
        <source>Their names partly match (%1)</source>
        <translation>Navnene stemmer delvis (%1)</translation>
    </message>
    <message>
        <source>Their names match</source>
        <translation>Navnene stemmer</translation>
    </message>
    <message>
        <source>Same email address</source>
        <translation>Samme e-postadresse</translation>
    </message>
    <message>
        <source>Same phone number</source>
        <translation>Samme telefonnummer</translation>
    </message>
    <message>
        <source>Same website</source>
        <translation>Samme nettsted</translation>
    </message>
    <message>
        <source>Same identifier</source>
        <translation>Samme identifikator</translation>
    </message>
    <message>
        <source>Similar name (%1)</source>
        <translation>Lignende navn (%1)</translation>
    </message>
    <message>
        <source>Share an organisation number or barcode</source>
        <translation>Har samme organisasjonsnummer eller strekkode</translation>
    </message>
    <message>
        <source>Suggested by Claude</source>
        <translation>Foreslått av Claude</translation>
    </message>
    <message>
        <source>Suggested by a colleague</source>
        <translation>Foreslått av en kollega</translation>
    </message>
    <message>
        <source>W%1 %2</source>
        <translation>U%1 %2</translation>
    </message>
    <message>
        <source>Let&apos;s write down what we know about %1.</source>
        <translation>La oss skrive ned det vi vet om %1.</translation>
    </message>
</context>
</TS>
