<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>an API key</source>
        <translation>en API-nøkkel</translation>
    </message>
    <message>
        <source>Sign in to Claude Code with your Claude account, then return to Wenlo.</source>
        <translation>Logg inn i Claude Code med Claude-kontoen din, og gå så tilbake til Wenlo.</translation>
    </message>
    <message>
        <source>Updating Claude Code. When it&apos;s done, return to Wenlo.</source>
        <translation>Oppdaterer Claude Code. Gå tilbake til Wenlo når det er ferdig.</translation>
    </message>
</context>
</TS>
