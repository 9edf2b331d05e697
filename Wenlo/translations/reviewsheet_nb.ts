<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>%1 new documents</source>
        <translation>%1 nye dokumenter</translation>
    </message>
    <message>
        <source>%1 new emails</source>
        <translation>%1 nye e-poster</translation>
    </message>
    <message>
        <source>%1 other fields are unchanged.</source>
        <translation>%1 andre felt er uendret.</translation>
    </message>
    <message>
        <source>%1 · Version %2 · Proposed %3</source>
        <translation>%1 · Versjon %2 · Foreslått %3</translation>
    </message>
    <message>
        <source>, changed since anyone drafted from them. What Wenlo drafts from your own Drive stays private to you until you accept it.</source>
        <translation>, endret siden noen sist laget utkast fra dem. Det Wenlo lager utkast til fra din egen Drive, forblir privat for deg til du godtar det.</translation>
    </message>
    <message>
        <source>, changed since anyone drafted from them. What you accept is shared with the company.</source>
        <translation>, endret siden noen sist laget utkast fra dem. Det du godtar, deles med selskapet.</translation>
    </message>
    <message>
        <source>1 new document</source>
        <translation>1 nytt dokument</translation>
    </message>
    <message>
        <source>1 new email</source>
        <translation>1 ny e-post</translation>
    </message>
    <message>
        <source>1 other field is unchanged.</source>
        <translation>1 annet felt er uendret.</translation>
    </message>
    <message>
        <source>100+ new documents</source>
        <translation>100+ nye dokumenter</translation>
    </message>
    <message>
        <source>100+ new emails</source>
        <translation>100+ nye e-poster</translation>
    </message>
    <message>
        <source>Approve</source>
        <translation>Godkjenn</translation>
    </message>
    <message>
        <source>Draft automatically</source>
        <translation>Lag utkast automatisk</translation>
    </message>
    <message>
        <source>Draft from them</source>
        <translation>Lag utkast fra dem</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>Fra %1</translation>
    </message>
    <message>
        <source>From your own mailbox. Only you see them and what Wenlo drafts from them; nothing is shared until you accept a draft or share a question.</source>
        <translation>Fra din egen innboks. Bare du ser dem og det Wenlo lager utkast til fra dem; ingenting deles før du godtar et utkast eller deler et spørsmål.</translation>
    </message>
    <message>
        <source>From your tools</source>
        <translation>Fra verktøyene dine</translation>
    </message>
    <message>
        <source>Go through them</source>
        <translation>Gå gjennom dem</translation>
    </message>
    <message>
        <source>Just this once</source>
        <translation>Bare denne gangen</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Ikke satt</translation>
    </message>
    <message>
        <source>Note (optional)</source>
        <translation>Merknad (valgfritt)</translation>
    </message>
    <message>
        <source>Nothing to review</source>
        <translation>Ingenting å gå gjennom</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Nå</translation>
    </message>
    <message>
        <source>Only you can see your email in Wenlo</source>
        <translation>Bare du kan se e-posten din i Wenlo</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Avvis</translation>
    </message>
    <message>
        <source>Suggested</source>
        <translation>Foreslått</translation>
    </message>
    <message>
        <source>The company&apos;s routine waits for an admin to approve it in Review. Until then, draft from its documents just this once.</source>
        <translation>Selskapets rutine venter på at en administrator godkjenner den under Gjennomgang. Inntil da kan du lage utkast fra dokumentene bare denne ene gangen.</translation>
    </message>
    <message>
        <source>This entry has no pending changes.</source>
        <translation>Denne oppføringen har ingen ventende endringer.</translation>
    </message>
    <message>
        <source>This version doesn&apos;t change any content.</source>
        <translation>Denne versjonen endrer ikke noe innhold.</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versjon</translation>
    </message>
    <message>
        <source>Wenlo can draft from these by itself whenever something new syncs, with your Claude Code while Wenlo is open. What it drafts waits in Review for you to accept.</source>
        <translation>Wenlo kan lage utkast fra disse av seg selv hver gang noe nytt synkroniseres, med din Claude Code mens Wenlo er åpen. Utkastene venter under Gjennomgang til du godtar dem.</translation>
    </message>
    <message>
        <source>Wenlo drafts from these by itself as they sync, on the server. What it drafts waits in Review.</source>
        <translation>Wenlo lager utkast fra disse av seg selv når de synkroniseres, på serveren. Utkastene venter under Gjennomgang.</translation>
    </message>
    <message>
        <source>Wenlo drafts from these by itself as they sync, while it&apos;s open on this computer. What it drafts waits in Review.</source>
        <translation>Wenlo lager utkast fra disse av seg selv når de synkroniseres, mens den er åpen på denne datamaskinen. Utkastene venter under Gjennomgang.</translation>
    </message>
    <message>
        <source>Wenlo is still replying</source>
        <translation>Wenlo svarer fortsatt</translation>
    </message>
    <message>
        <source>Wenlo reads them and drafts what&apos;s new for you to review</source>
        <translation>Wenlo leser dem og lager utkast til det som er nytt, så du kan gå gjennom dem</translation>
    </message>
    <message>
        <source>Wenlo reads them and drafts what&apos;s worth keeping, privately, for you to review</source>
        <translation>Wenlo leser dem og lager utkast til det som er verdt å ta vare på, privat, så du kan gå gjennom dem</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>«%1»</translation>
    </message>
</context>
</TS>
