<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>Answer in your own words</source>
        <translation>Svar med dine egne ord</translation>
    </message>
    <message>
        <source>Answer, or tell Wenlo what you know…</source>
        <translation>Svar, eller fortell Wenlo hva du vet …</translation>
    </message>
    <message>
        <source>Ask me about it</source>
        <translation>Spør meg om det</translation>
    </message>
    <message>
        <source>Asked %1</source>
        <translation>Spurt %1</translation>
    </message>
    <message>
        <source>Assign</source>
        <translation>Tildel</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Avvis</translation>
    </message>
    <message>
        <source>For %1</source>
        <translation>Til %1</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Generelt</translation>
    </message>
    <message>
        <source>Give this question to who likely knows. Once it&apos;s someone else&apos;s, it leaves your list.</source>
        <translation>Gi spørsmålet til den som trolig vet svaret. Når det er noen andres, forsvinner det fra listen din.</translation>
    </message>
    <message>
        <source>None on this topic</source>
        <translation>Ingen om dette emnet</translation>
    </message>
    <message>
        <source>Not relevant anymore</source>
        <translation>Ikke lenger relevant</translation>
    </message>
    <message>
        <source>Nothing waiting</source>
        <translation>Ingenting venter</translation>
    </message>
    <message>
        <source>Only %1</source>
        <translation>Bare %1</translation>
    </message>
    <message>
        <source>Only you can see this question: it comes from your mail. Share it with the workspace so others can answer it.</source>
        <translation>Bare du ser dette spørsmålet: det kommer fra e-posten din. Del det med arbeidsområdet så andre kan svare.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Vis alle</translation>
    </message>
    <message>
        <source>This starts a new conversation. Your current one is saved in History.</source>
        <translation>Dette starter en ny samtale. Den du har nå, lagres i Historikk.</translation>
    </message>
    <message>
        <source>Unassign</source>
        <translation>Fjern tildeling</translation>
    </message>
    <message>
        <source>Wenlo asks if something is unclear, records the answer, and drafts any changes for you to review.</source>
        <translation>Wenlo spør hvis noe er uklart, noterer svaret og lager utkast til endringer som du går gjennom.</translation>
    </message>
    <message>
        <source>Wenlo asks you questions to figure it out together</source>
        <translation>Wenlo stiller deg spørsmål så dere finner ut av det sammen</translation>
    </message>
    <message>
        <source>one topic</source>
        <translation>ett emne</translation>
    </message>
</context>
</TS>
