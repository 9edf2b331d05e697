<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Couldn&apos;t create the folder %1: %2</source>
        <translation>Kunne ikke opprette mappen %1: %2</translation>
    </message>
    <message>
        <source>Couldn&apos;t write the file %1: %2</source>
        <translation>Kunne ikke skrive filen %1: %2</translation>
    </message>
    <message>
        <source>The temporary folder %1 isn&apos;t private to you.</source>
        <translation>Den midlertidige mappen %1 er ikke privat for deg.</translation>
    </message>
    <message>
        <source>Claude Code stopped unexpectedly (exit code %1).</source>
        <translation>Claude Code stoppet uventet (avslutningskode %1).</translation>
    </message>
    <message>
        <source>Couldn&apos;t write to Claude Code: its input is closed.</source>
        <translation>Kunne ikke skrive til Claude Code: inndataene er lukket.</translation>
    </message>
    <message>
        <source>Claude Code is installed but didn&apos;t start. Install it again from the Claude Code page, then check again.</source>
        <translation>Claude Code er installert, men startet ikke. Installer det på nytt fra Claude Code-siden, og sjekk igjen.</translation>
    </message>
    <message>
        <source>Claude Code on %1</source>
        <translation>Claude Code på %1</translation>
    </message>
    <message>
        <source>Interview me about the company</source>
        <translation>Intervju meg om bedriften</translation>
    </message>
    <message>
        <source>Capture knowledge from documents</source>
        <translation>Hent kunnskap fra dokumenter</translation>
    </message>
    <message>
        <source>Check what&apos;s missing</source>
        <translation>Sjekk hva som mangler</translation>
    </message>
    <message>
        <source>Make our knowledge precise</source>
        <translation>Gjør kunnskapen vår presis</translation>
    </message>
    <message>
        <source>Policies and playbooks</source>
        <translation>Retningslinjer og fremgangsmåter</translation>
    </message>
    <message>
        <source>What should we do next?</source>
        <translation>Hva bør vi gjøre nå?</translation>
    </message>
    <message>
        <source>Wenlo is quitting.</source>
        <translation>Wenlo avsluttes.</translation>
    </message>
</context>
</TS>
