<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>Talk it through with Wenlo</source>
        <translation>Snakk det gjennom med Wenlo</translation>
    </message>
    <message>
        <source>Still accurate</source>
        <translation>Fortsatt riktig</translation>
    </message>
    <message>
        <source>Not started</source>
        <translation>Ikke påbegynt</translation>
    </message>
    <message>
        <source>Nothing has been written about %1 yet.</source>
        <translation>Ingenting er skrevet om %1 ennå.</translation>
    </message>
    <message>
        <source>Start with Wenlo</source>
        <translation>Start med Wenlo</translation>
    </message>
    <message>
        <source>Showing the first %1 entries</source>
        <translation>Viser de første %1 oppføringene</translation>
    </message>
    <message>
        <source>Everything here is complete and up to date.</source>
        <translation>Alt her er komplett og oppdatert.</translation>
    </message>
    <message>
        <source>Missing information</source>
        <translation>Manglende informasjon</translation>
    </message>
    <message>
        <source>Entries without everything a complete %1 needs.</source>
        <translation>Oppføringer uten alt en komplett %1 trenger.</translation>
    </message>
    <message>
        <source>Fill in with Wenlo</source>
        <translation>Fyll ut med Wenlo</translation>
    </message>
    <message>
        <source>Sources changed</source>
        <translation>Kilder endret</translation>
    </message>
    <message>
        <source>Documents these entries were written from have changed since. Check that they're still accurate.</source>
        <translation>Dokumentene disse oppføringene ble skrevet ut fra, har endret seg siden. Sjekk at de fortsatt er riktige.</translation>
    </message>
    <message>
        <source>Check with Wenlo</source>
        <translation>Sjekk med Wenlo</translation>
    </message>
    <message>
        <source>Mark as checked against the changed documents</source>
        <translation>Merk som sjekket mot de endrede dokumentene</translation>
    </message>
    <message>
        <source>Out of date</source>
        <translation>Utdatert</translation>
    </message>
    <message>
        <source>Not updated or checked in the last %1 days. Confirm they're still accurate, or edit them.</source>
        <translation>Ikke oppdatert eller sjekket de siste %1 dagene. Bekreft at de fortsatt er riktige, eller rediger dem.</translation>
    </message>
    <message>
        <source>Confirm it's still accurate: Wenlo asks again in 90 days</source>
        <translation>Bekreft at den fortsatt er riktig: Wenlo spør igjen om 90 dager</translation>
    </message>
    <message>
        <source>Waiting for review</source>
        <translation>Venter på gjennomgang</translation>
    </message>
    <message>
        <source>Changes someone proposed that nobody has approved yet.</source>
        <translation>Endringer noen har foreslått som ingen har godkjent ennå.</translation>
    </message>
    <message>
        <source>Changes proposed</source>
        <translation>Endringer foreslått</translation>
    </message>
    <message>
        <source>There is 1 thing Wenlo couldn't answer about %1.</source>
        <translation>Det er 1 ting Wenlo ikke kunne svare på om %1.</translation>
    </message>
    <message>
        <source>There are %1 things Wenlo couldn't answer about %2.</source>
        <translation>Det er %1 ting Wenlo ikke kunne svare på om %2.</translation>
    </message>
    <message>
        <source>Open questions</source>
        <translation>Åpne spørsmål</translation>
    </message>
    <message>
        <source>“%1” was removed</source>
        <translation>«%1» ble fjernet</translation>
    </message>
    <message>
        <source>“%1” changed %2</source>
        <translation>«%1» endret %2</translation>
    </message>
    <message>
        <source>Say what the company does, as you'd tell a new colleague</source>
        <translation>Si hva selskapet gjør, slik du ville fortalt det til en ny kollega</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Legg til</translation>
    </message>
    <message>
        <source>Checked %1</source>
        <translation>Sjekket %1</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 og %2 til</translation>
    </message>
    <message>
        <source>Missing %1</source>
        <translation>Mangler %1</translation>
    </message>
</context>
</TS>
