<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>Added by you</source>
        <translation>Lagt til av deg</translation>
    </message>
    <message>
        <source>Added by %1</source>
        <translation>Lagt til av %1</translation>
    </message>
    <message>
        <source>Added by someone who has left</source>
        <translation>Lagt til av en som har sluttet</translation>
    </message>
    <message>
        <source>Sign in to finish connecting</source>
        <translation>Logg inn for å fullføre tilkoblingen</translation>
    </message>
    <message>
        <source>Enter the service account to finish connecting</source>
        <translation>Legg inn tjenestekontoen for å fullføre tilkoblingen</translation>
    </message>
    <message>
        <source>Enter an API token to finish connecting</source>
        <translation>Legg inn en API-nøkkel for å fullføre tilkoblingen</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Satt på pause</translation>
    </message>
    <message>
        <source>Taking a sample…</source>
        <translation>Henter et utvalg …</translation>
    </message>
    <message>
        <source>Test sync: about %1 of each, to check before Wenlo takes everything</source>
        <translation>Testsynkronisering: omtrent %1 av hver, til kontroll før Wenlo henter alt</translation>
    </message>
    <message>
        <source>Syncing everything · %1</source>
        <translation>Synkroniserer alt · %1</translation>
    </message>
    <message>
        <source>Syncing for the first time…</source>
        <translation>Synkroniserer for første gang …</translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation>Synkroniserer …</translation>
    </message>
    <message>
        <source>Syncing · %1</source>
        <translation>Synkroniserer · %1</translation>
    </message>
    <message>
        <source>Synced %1</source>
        <translation>Synkronisert %1</translation>
    </message>
    <message>
        <source>%1 · synced %2</source>
        <translation>%1 · synkronisert %2</translation>
    </message>
    <message>
        <source>Waiting for the first sync</source>
        <translation>Venter på første synkronisering</translation>
    </message>
    <message>
        <source>Enter service account…</source>
        <translation>Legg inn tjenestekonto …</translation>
    </message>
    <message>
        <source>Enter token…</source>
        <translation>Legg inn nøkkel …</translation>
    </message>
    <message>
        <source>Choose labels…</source>
        <translation>Velg etiketter …</translation>
    </message>
    <message>
        <source>Choose folders…</source>
        <translation>Velg mapper …</translation>
    </message>
    <message>
        <source>Sign in again…</source>
        <translation>Logg inn på nytt …</translation>
    </message>
    <message>
        <source>Sync everything…</source>
        <translation>Synkroniser alt …</translation>
    </message>
    <message>
        <source>Resume syncing first</source>
        <translation>Gjenoppta synkroniseringen først</translation>
    </message>
    <message>
        <source>Take everything from %1, not just a sample</source>
        <translation>Hent alt fra %1, ikke bare et utvalg</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>Synkroniser nå</translation>
    </message>
    <message>
        <source>Resume syncing to sync again</source>
        <translation>Gjenoppta synkroniseringen for å synkronisere igjen</translation>
    </message>
    <message>
        <source>Check %1 for changes now</source>
        <translation>Se etter endringer i %1 nå</translation>
    </message>
    <message>
        <source>Show conversations…</source>
        <translation>Vis samtaler …</translation>
    </message>
    <message>
        <source>Show documents…</source>
        <translation>Vis dokumenter …</translation>
    </message>
    <message>
        <source>Change service account…</source>
        <translation>Bytt tjenestekonto …</translation>
    </message>
    <message>
        <source>Change API token…</source>
        <translation>Bytt API-nøkkel …</translation>
    </message>
    <message>
        <source>Who can see its data</source>
        <translation>Hvem kan se dataene</translation>
    </message>
    <message>
        <source>Who can see its documents</source>
        <translation>Hvem kan se dokumentene</translation>
    </message>
    <message>
        <source>Resume syncing</source>
        <translation>Gjenoppta synkroniseringen</translation>
    </message>
    <message>
        <source>Pause syncing</source>
        <translation>Sett synkroniseringen på pause</translation>
    </message>
    <message>
        <source>Sync everything from %1?</source>
        <translation>Synkronisere alt fra %1?</translation>
    </message>
    <message>
        <source>Wenlo takes all of it and keeps it up to date. The first time can take a while when there's a lot.</source>
        <translation>Wenlo henter alt og holder det oppdatert. Første gang kan ta en stund når det er mye.</translation>
    </message>
    <message>
        <source>Sync everything</source>
        <translation>Synkroniser alt</translation>
    </message>
    <message>
        <source>Wenlo forgets the mail it synced and your private drafts from it. Entries you accepted stay.</source>
        <translation>Wenlo glemmer e-posten den har synkronisert og dine private utkast fra den. Oppføringer du har godtatt, blir værende.</translation>
    </message>
    <message>
        <source>Wenlo forgets the files it synced from your Drive. Entries you accepted stay.</source>
        <translation>Wenlo glemmer filene den har synkronisert fra Disken din. Oppføringer du har godtatt, blir værende.</translation>
    </message>
    <message>
        <source>Wenlo forgets the documents it synced from it. Entries already in Knowledge stay.</source>
        <translation>Wenlo glemmer dokumentene den har synkronisert derfra. Oppføringer som allerede er i Kunnskap, blir værende.</translation>
    </message>
    <message>
        <source>Couldn't load documents</source>
        <translation>Kunne ikke laste inn dokumentene</translation>
    </message>
    <message>
        <source>Nothing synced yet</source>
        <translation>Ingenting synkronisert ennå</translation>
    </message>
    <message>
        <source>Documents appear here after the next sync.</source>
        <translation>Dokumentene vises her etter neste synkronisering.</translation>
    </message>
    <message>
        <source>Documents from %1</source>
        <translation>Dokumenter fra %1</translation>
    </message>
    <message>
        <source>Only admins and owners see it: it's shared with fewer people in %1</source>
        <translation>Bare administratorer og eiere ser det: det er delt med færre personer i %1</translation>
    </message>
    <message>
        <source>Open in %1</source>
        <translation>Åpne i %1</translation>
    </message>
    <message>
        <source>Only you see it · %1</source>
        <translation>Bare du ser det · %1</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Tilkoblet</translation>
    </message>
    <message>
        <source>Search tools</source>
        <translation>Søk etter verktøy</translation>
    </message>
    <message>
        <source>No tools match “%1”</source>
        <translation>Ingen verktøy passer til «%1»</translation>
    </message>
    <message>
        <source>Connect where your company's knowledge already lives. Wenlo keeps it in sync and drafts what's new for you to review.</source>
        <translation>Koble til stedene der bedriftens kunnskap allerede finnes. Wenlo holder den synkronisert og lager utkast av det som er nytt, som du kan gå gjennom.</translation>
    </message>
    <message>
        <source>This server has no tools set up yet.</source>
        <translation>Denne serveren har ingen verktøy satt opp ennå.</translation>
    </message>
    <message>
        <source>Connect a tool</source>
        <translation>Koble til et verktøy</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Kobler til …</translation>
    </message>
    <message>
        <source>Wenlo only reads your tools. Your mail and Drive stay private to you: a routine of your own drafts from them as they sync, and only you see them and what it drafts, until you accept a draft or share a question. Wenlo keeps an email's text only until it's been drafted from or skipped, and only saves replies you ask for as drafts in your Gmail; it never sends email.</source>
        <translation>Wenlo bare leser verktøyene dine. E-posten og Disken din forblir private for deg: en egen rutine lager utkast fra dem etter hvert som de synkroniseres, og bare du ser dem og utkastene, til du godtar et utkast eller deler et spørsmål. Wenlo beholder teksten i en e-post bare til det er laget utkast fra den eller den er hoppet over, og lagrer bare svar du ber om, som utkast i Gmail; den sender aldri e-post.</translation>
    </message>
    <message>
        <source>Wenlo only reads. It never changes anything in your tools.</source>
        <translation>Wenlo bare leser. Den endrer aldri noe i verktøyene dine.</translation>
    </message>
    <message>
        <source>Choose the company to sync</source>
        <translation>Velg selskapet som skal synkroniseres</translation>
    </message>
    <message>
        <source>Choose the shop to sync</source>
        <translation>Velg butikken som skal synkroniseres</translation>
    </message>
    <message>
        <source>Choose labels to sync</source>
        <translation>Velg etiketter som skal synkroniseres</translation>
    </message>
    <message>
        <source>Choose folders to sync</source>
        <translation>Velg mapper som skal synkroniseres</translation>
    </message>
    <message>
        <source>Choose shop…</source>
        <translation>Velg butikk …</translation>
    </message>
    <message>
        <source>Choose company…</source>
        <translation>Velg selskap …</translation>
    </message>
    <message>
        <source>Everyone, even public</source>
        <translation>Alle, også offentlig</translation>
    </message>
    <message>
        <source>Everyone at the company</source>
        <translation>Alle i bedriften</translation>
    </message>
    <message>
        <source>Only admins and owners</source>
        <translation>Bare administratorer og eiere</translation>
    </message>
    <message>
        <source>1 document</source>
        <translation>1 dokument</translation>
    </message>
    <message>
        <source>%1 documents</source>
        <translation>%1 dokumenter</translation>
    </message>
    <message>
        <source>Drafted</source>
        <translation>Utkast laget</translation>
    </message>
    <message>
        <source>Ignored</source>
        <translation>Ignorert</translation>
    </message>
</context>
</TS>
