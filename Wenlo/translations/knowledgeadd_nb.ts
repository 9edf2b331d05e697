<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>%1 tools</source>
        <translation>%1 verktøy</translation>
    </message>
    <message>
        <source>1 tool</source>
        <translation>1 verktøy</translation>
    </message>
    <message>
        <source>A home page reads the site&apos;s main pages; any other address reads just that page.</source>
        <translation>En hjemmeside leser nettstedets hovedsider; enhver annen adresse leser bare den siden.</translation>
    </message>
    <message>
        <source>Add a website</source>
        <translation>Legg til et nettsted</translation>
    </message>
    <message>
        <source>Add documents</source>
        <translation>Legg til dokumenter</translation>
    </message>
    <message>
        <source>Check what&apos;s missing</source>
        <translation>Sjekk hva som mangler</translation>
    </message>
    <message>
        <source>Choose files, or drop them here</source>
        <translation>Velg filer, eller slipp dem her</translation>
    </message>
    <message>
        <source>Choose folders</source>
        <translation>Velg mapper</translation>
    </message>
    <message>
        <source>Choose the company</source>
        <translation>Velg selskapet</translation>
    </message>
    <message>
        <source>Choose the shop</source>
        <translation>Velg butikken</translation>
    </message>
    <message>
        <source>Enter an API token to finish</source>
        <translation>Skriv inn en API-nøkkel for å fullføre</translation>
    </message>
    <message>
        <source>Fetch what&apos;s new from every tool now</source>
        <translation>Hent det som er nytt fra alle verktøy nå</translation>
    </message>
    <message>
        <source>Get interviewed</source>
        <translation>Bli intervjuet</translation>
    </message>
    <message>
        <source>Make it precise</source>
        <translation>Gjør det presist</translation>
    </message>
    <message>
        <source>Manage tools</source>
        <translation>Administrer verktøy</translation>
    </message>
    <message>
        <source>Manage tools…</source>
        <translation>Administrer verktøy …</translation>
    </message>
    <message>
        <source>No tools connected</source>
        <translation>Ingen verktøy tilkoblet</translation>
    </message>
    <message>
        <source>No website or documents yet</source>
        <translation>Ingen nettsted eller dokumenter ennå</translation>
    </message>
    <message>
        <source>Reading…</source>
        <translation>Leser …</translation>
    </message>
    <message>
        <source>Sign in to finish</source>
        <translation>Logg inn for å fullføre</translation>
    </message>
    <message>
        <source>Start from scratch</source>
        <translation>Start fra bunnen av</translation>
    </message>
    <message>
        <source>The tools Wenlo keeps in sync</source>
        <translation>Verktøyene Wenlo holder synkronisert</translation>
    </message>
    <message>
        <source>Web address</source>
        <translation>Nettadresse</translation>
    </message>
    <message>
        <source>Wenlo asks about what&apos;s missing</source>
        <translation>Wenlo spør om det som mangler</translation>
    </message>
    <message>
        <source>Wenlo asks about what&apos;s too vague to act on</source>
        <translation>Wenlo spør om det som er for vagt til å handle på</translation>
    </message>
    <message>
        <source>Wenlo is still replying.</source>
        <translation>Wenlo svarer fortsatt.</translation>
    </message>
    <message>
        <source>Wenlo reads it and drafts what&apos;s new</source>
        <translation>Wenlo leser det og lager utkast til det som er nytt</translation>
    </message>
    <message>
        <source>What a company like yours should have</source>
        <translation>Det et selskap som ditt bør ha</translation>
    </message>
    <message>
        <source>https://…</source>
        <translation>https://…</translation>
    </message>
</context>
</TS>
