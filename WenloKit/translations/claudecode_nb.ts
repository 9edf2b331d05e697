<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Claude Code reported an error.</source>
        <translation>Claude Code meldte om en feil.</translation>
    </message>
    <message>
        <source>Claude is busy; retrying…</source>
        <translation>Claude er opptatt; prøver igjen …</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Lav</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Middels</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Høy</translation>
    </message>
    <message>
        <source>Extra high</source>
        <translation>Ekstra høy</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Maks</translation>
    </message>
    <message>
        <source>Quickest replies</source>
        <translation>Raskest svar</translation>
    </message>
    <message>
        <source>Quick, with some thought</source>
        <translation>Raskt, med litt ettertanke</translation>
    </message>
    <message>
        <source>Thinks longer</source>
        <translation>Tenker lenger</translation>
    </message>
    <message>
        <source>Thinks much longer</source>
        <translation>Tenker mye lenger</translation>
    </message>
    <message>
        <source>Thinks as long as it needs</source>
        <translation>Tenker så lenge det trengs</translation>
    </message>
    <message>
        <source>For complex work and everyday tasks</source>
        <translation>For komplekst arbeid og daglige oppgaver</translation>
    </message>
    <message>
        <source>Most efficient for simpler tasks</source>
        <translation>Mest effektiv for enklere oppgaver</translation>
    </message>
    <message>
        <source>Fastest for quick answers</source>
        <translation>Raskest for korte svar</translation>
    </message>
    <message>
        <source>Couldn&apos;t start Claude Code: %1</source>
        <translation>Kunne ikke starte Claude Code: %1</translation>
    </message>
    <message>
        <source>Claude Code isn&apos;t installed. Install it from %1, then sign in.</source>
        <translation>Claude Code er ikke installert. Installer det fra %1, og logg deretter inn.</translation>
    </message>
    <message>
        <source>The conversation has ended. Start a new one.</source>
        <translation>Samtalen er avsluttet. Start en ny.</translation>
    </message>
    <message>
        <source>Claude Code didn&apos;t take Wenlo&apos;s address. Copy the command and paste it in Terminal instead.</source>
        <translation>Claude Code godtok ikke adressen til Wenlo. Kopier kommandoen og lim den inn i Terminal i stedet.</translation>
    </message>
</context>
</TS>
