<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>Admins and owners only</source>
        <translation>Bare administratorer og eiere</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Endret</translation>
    </message>
    <message>
        <source>Changes people make appear here when they need approval.</source>
        <translation>Endringer andre gjør, dukker opp her når de trenger godkjenning.</translation>
    </message>
    <message>
        <source>Changes waiting for review</source>
        <translation>Endringer venter på gjennomgang</translation>
    </message>
    <message>
        <source>Check the spelling or try a new search.</source>
        <translation>Sjekk stavemåten, eller prøv et nytt søk.</translation>
    </message>
    <message>
        <source>Couldn&apos;t load entries</source>
        <translation>Kunne ikke laste inn oppføringene</translation>
    </message>
    <message>
        <source>Couldn&apos;t load history</source>
        <translation>Kunne ikke laste inn historikken</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Gjeldende</translation>
    </message>
    <message>
        <source>Entries you add to your company&apos;s canon will appear here.</source>
        <translation>Oppføringer du legger til i bedriftens kunnskap, vises her.</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Ny</translation>
    </message>
    <message>
        <source>New entry (Ctrl+N)</source>
        <translation>Ny oppføring (Ctrl+N)</translation>
    </message>
    <message>
        <source>No %1</source>
        <translation>Ingen %1</translation>
    </message>
    <message>
        <source>No Results for “%1”</source>
        <translation>Ingen treff for «%1»</translation>
    </message>
    <message>
        <source>No content changes.</source>
        <translation>Ingen endringer i innholdet.</translation>
    </message>
    <message>
        <source>No entries yet</source>
        <translation>Ingen oppføringer ennå</translation>
    </message>
    <message>
        <source>Nothing to approve</source>
        <translation>Ingenting å godkjenne</translation>
    </message>
    <message>
        <source>Only you can see this</source>
        <translation>Bare du kan se dette</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Venter</translation>
    </message>
    <message>
        <source>Refresh (Ctrl+R)</source>
        <translation>Oppdater (Ctrl+R)</translation>
    </message>
    <message>
        <source>Rejected</source>
        <translation>Avslått</translation>
    </message>
    <message>
        <source>Removed</source>
        <translation>Fjernet</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Søk</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Prøv igjen</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versjon %1</translation>
    </message>
</context>
</TS>
