<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source> days</source>
        <translation> dager</translation>
    </message>
    <message>
        <source>Add condition</source>
        <translation>Legg til betingelse</translation>
    </message>
    <message>
        <source>Again for the same one after</source>
        <translation>Igjen for den samme etter</translation>
    </message>
    <message>
        <source>At</source>
        <translation>Klokken</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Sammenligning</translation>
    </message>
    <message>
        <source>Couldn&apos;t finish</source>
        <translation>Kunne ikke fullføre</translation>
    </message>
    <message>
        <source>Dates can be relative: today, today-7d (a week ago), start_of_month.</source>
        <translation>Datoer kan være relative: today, today-7d (for en uke siden), start_of_month.</translation>
    </message>
    <message>
        <source>Edit as JSON</source>
        <translation>Rediger som JSON</translation>
    </message>
    <message>
        <source>Edit in words</source>
        <translation>Rediger med ord</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Felt</translation>
    </message>
    <message>
        <source>How often</source>
        <translation>Hvor ofte</translation>
    </message>
    <message>
        <source>It hasn&apos;t run for you yet.</source>
        <translation>Den har ikke kjørt for deg ennå.</translation>
    </message>
    <message>
        <source>Kind of data</source>
        <translation>Type data</translation>
    </message>
    <message>
        <source>Last routine</source>
        <translation>Siste rutine</translation>
    </message>
    <message>
        <source>On</source>
        <translation>På</translation>
    </message>
    <message>
        <source>On a schedule</source>
        <translation>Etter en tidsplan</translation>
    </message>
    <message>
        <source>On day</source>
        <translation>På dag</translation>
    </message>
    <message>
        <source>On this computer</source>
        <translation>På denne datamaskinen</translation>
    </message>
    <message>
        <source>Only for a routine that&apos;s Only me: it runs as you, on what arrives in your own email and Drive.</source>
        <translation>Bare for en rutine som er Bare meg: den kjører som deg, på det som kommer inn i din egen e-post og Drive.</translation>
    </message>
    <message>
        <source>Open Wenlo when you log in</source>
        <translation>Åpne Wenlo når du logger inn</translation>
    </message>
    <message>
        <source>Routines here run while Wenlo is open on this computer. To run them whenever they&apos;re due, add an API key under AI.</source>
        <translation>Rutiner her kjører mens Wenlo er åpen på denne datamaskinen. For å kjøre dem når de skal, legg til en API-nøkkel under KI.</translation>
    </message>
    <message>
        <source>Routines on this computer use your Claude Code. Allow it under AI first, or add an API key there to run them whenever they&apos;re due.</source>
        <translation>Rutiner på denne datamaskinen bruker din Claude Code. Tillat den under KI først, eller legg til en API-nøkkel der for å kjøre dem når de skal.</translation>
    </message>
    <message>
        <source>Run now</source>
        <translation>Kjør nå</translation>
    </message>
    <message>
        <source>Run routines in the background</source>
        <translation>Kjør rutiner i bakgrunnen</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Kjører</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>Kjøringer</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Hoppet over</translation>
    </message>
    <message>
        <source>So routines keep running after your computer restarts</source>
        <translation>Slik at rutiner fortsetter å kjøre etter at datamaskinen starter på nytt</translation>
    </message>
    <message>
        <source>Time zone</source>
        <translation>Tidssone</translation>
    </message>
    <message>
        <source>Turn on Run routines in the background in Settings, and your computer carries out this routine when its time comes while Wenlo is open. To run it even when your computer is closed, use an API key, under AI in Settings.</source>
        <translation>Slå på Kjør rutiner i bakgrunnen i Innstillinger, så utfører datamaskinen denne rutinen når tiden er inne mens Wenlo er åpen. For å kjøre den selv når datamaskinen er lukket, bruk en API-nøkkel, under KI i Innstillinger.</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Verdi</translation>
    </message>
    <message>
        <source>Waiting to run</source>
        <translation>Venter på å kjøre</translation>
    </message>
    <message>
        <source>Wenlo runs it now with your Claude Code; what it prepares waits in Review.</source>
        <translation>Wenlo kjører den nå med din Claude Code; det den forbereder, venter under Gjennomgang.</translation>
    </message>
    <message>
        <source>When a</source>
        <translation>Når en</translation>
    </message>
    <message>
        <source>When data matches</source>
        <translation>Når data stemmer</translation>
    </message>
    <message>
        <source>When something happens</source>
        <translation>Når noe skjer</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>Hvor</translation>
    </message>
    <message>
        <source>While Wenlo is open, your Claude Code carries out your routines. What they prepare waits in Review.</source>
        <translation>Mens Wenlo er åpen, utfører din Claude Code rutinene dine. Det de forbereder, venter under Gjennomgang.</translation>
    </message>
    <message>
        <source>e.g. sent, or today-7d</source>
        <translation>f.eks. sent, eller today-7d</translation>
    </message>
    <message>
        <source>matches all of:</source>
        <translation>stemmer med alt av:</translation>
    </message>
</context>
</TS>
