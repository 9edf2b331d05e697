<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>API token</source>
        <translation>API-token</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Allow Wenlo to read your email and save drafts. Only you can see your mail in Wenlo, and Wenlo never sends email: you send drafts yourself from Gmail.</source>
        <translation>Gi Wenlo lov til å lese e-posten din og lagre utkast. Bare du ser e-posten din i Wenlo, og Wenlo sender aldri e-post: du sender utkast selv fra Gmail.</translation>
    </message>
    <message>
        <source>Allow Wenlo to see your Google Drive files. Only you see them in Wenlo, and Wenlo only reads; it never changes anything.</source>
        <translation>Gi Wenlo lov til å se filene dine i Google Disk. Bare du ser dem i Wenlo, og Wenlo bare leser; den endrer aldri noe.</translation>
    </message>
    <message>
        <source>Approve Wenlo&apos;s access to your company in Fiken. Wenlo only reads; it never changes anything.</source>
        <translation>Godkjenn Wenlos tilgang til selskapet ditt i Fiken. Wenlo bare leser; den endrer aldri noe.</translation>
    </message>
    <message>
        <source>Client ID</source>
        <translation>Klient-ID</translation>
    </message>
    <message>
        <source>Client secret</source>
        <translation>Klienthemmelighet</translation>
    </message>
    <message>
        <source>Connect %1</source>
        <translation>Koble til %1</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortsett</translation>
    </message>
    <message>
        <source>Couldn&apos;t load companies</source>
        <translation>Kunne ikke laste inn selskaper</translation>
    </message>
    <message>
        <source>Couldn&apos;t load folders</source>
        <translation>Kunne ikke laste inn mapper</translation>
    </message>
    <message>
        <source>Couldn&apos;t load labels</source>
        <translation>Kunne ikke laste inn etiketter</translation>
    </message>
    <message>
        <source>Couldn&apos;t load shops</source>
        <translation>Kunne ikke laste inn butikker</translation>
    </message>
    <message>
        <source>If the browser didn&apos;t open, or you closed it, open it again.</source>
        <translation>Hvis nettleseren ikke åpnet seg, eller du lukket den, åpner du den igjen.</translation>
    </message>
    <message>
        <source>In Cropster, open **Settings → Service Accounts** and create one with the scopes **core.location**, **inventory.green** and **inventory.roast**. Paste its client ID and secret here. Wenlo only reads; it never changes anything in Cropster.</source>
        <translation>Åpne **Settings → Service Accounts** i Cropster og opprett en tjenestekonto med tilgangene **core.location**, **inventory.green** og **inventory.roast**. Lim inn klient-ID-en og hemmeligheten her. Wenlo bare leser; den endrer aldri noe i Cropster.</translation>
    </message>
    <message>
        <source>In Fiken, open **Rediger konto → API → Personlige API-nøkler**, create a key and paste it here. The company needs Fiken&apos;s API module. Wenlo only reads; it never changes anything in Fiken.</source>
        <translation>Åpne **Rediger konto → API → Personlige API-nøkler** i Fiken, opprett en nøkkel og lim den inn her. Selskapet trenger Fikens API-modul. Wenlo bare leser; den endrer aldri noe i Fiken.</translation>
    </message>
    <message>
        <source>No company chosen</source>
        <translation>Ingen selskap valgt</translation>
    </message>
    <message>
        <source>No folders chosen</source>
        <translation>Ingen mapper valgt</translation>
    </message>
    <message>
        <source>No folders here</source>
        <translation>Ingen mapper her</translation>
    </message>
    <message>
        <source>No labels chosen</source>
        <translation>Ingen etiketter valgt</translation>
    </message>
    <message>
        <source>No shop chosen</source>
        <translation>Ingen butikk valgt</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Åpne</translation>
    </message>
    <message>
        <source>Open browser again</source>
        <translation>Åpne nettleseren igjen</translation>
    </message>
    <message>
        <source>Show the folders inside %1</source>
        <translation>Vis mappene i %1</translation>
    </message>
    <message>
        <source>Sign in to %1 in your browser</source>
        <translation>Logg inn på %1 i nettleseren</translation>
    </message>
    <message>
        <source>Sign in to **Mystore Auth** (%1) with your shop&apos;s administrator account and create a personal access token with the scopes **customers:read**, **orders:read** and **products:read**. Paste it here, then choose the shop. Wenlo only reads; it never changes anything in your shop.</source>
        <translation>Logg inn på **Mystore Auth** (%1) med butikkens administratorkonto og opprett et personlig tilgangstoken med tilgangene **customers:read**, **orders:read** og **products:read**. Lim det inn her, og velg så butikken. Wenlo bare leser; den endrer aldri noe i butikken din.</translation>
    </message>
    <message>
        <source>Sign in with your shop&apos;s administrator account and approve Wenlo&apos;s access. Wenlo only reads; it never changes anything in your shop.</source>
        <translation>Logg inn med butikkens administratorkonto og godkjenn Wenlos tilgang. Wenlo bare leser; den endrer aldri noe i butikken din.</translation>
    </message>
    <message>
        <source>Still waiting for you to sign in</source>
        <translation>Venter fortsatt på at du logger inn</translation>
    </message>
    <message>
        <source>Sync these folders</source>
        <translation>Synkroniser disse mappene</translation>
    </message>
    <message>
        <source>Sync these labels</source>
        <translation>Synkroniser disse etikettene</translation>
    </message>
    <message>
        <source>Sync this company</source>
        <translation>Synkroniser dette selskapet</translation>
    </message>
    <message>
        <source>Sync this shop</source>
        <translation>Synkroniser denne butikken</translation>
    </message>
    <message>
        <source>Tick this folder one level up to sync what&apos;s in it.</source>
        <translation>Huk av denne mappen ett nivå opp for å synkronisere innholdet.</translation>
    </message>
    <message>
        <source>Wenlo reads Google Docs, Slides, Sheets and text files in these folders and their subfolders, and drafts from new and changed ones by itself. Only you see them in Wenlo, and what it drafts from them stays private to you until you accept it.</source>
        <translation>Wenlo leser Google Dokumenter, Presentasjoner, Regneark og tekstfiler i disse mappene og undermappene deres, og lager selv utkast fra nye og endrede filer. Bare du ser dem i Wenlo, og utkastene fra dem er private for deg til du godtar dem.</translation>
    </message>
    <message>
        <source>Wenlo reads its customers, products, orders and order lines. It never changes anything.</source>
        <translation>Wenlo leser kunder, produkter, ordrer og ordrelinjer. Den endrer aldri noe.</translation>
    </message>
    <message>
        <source>Wenlo reads its customers, suppliers, products, invoices and credit notes. It never changes anything.</source>
        <translation>Wenlo leser kunder, leverandører, produkter, fakturaer og kreditnotaer. Den endrer aldri noe.</translation>
    </message>
    <message>
        <source>Wenlo reads your conversations under these labels from the last two weeks, then new ones as they arrive, and drafts what&apos;s worth keeping by itself. Newsletters and notifications are left out. Only you can see them and what Wenlo drafts, and it forgets an email&apos;s text once it&apos;s been drafted from or skipped.</source>
        <translation>Wenlo leser samtalene dine under disse etikettene fra de siste to ukene, deretter nye etter hvert som de kommer, og lager selv utkast av det som er verdt å ta vare på. Nyhetsbrev og varsler holdes utenfor. Bare du ser dem og det Wenlo lager utkast av, og den glemmer teksten i en e-post når det er laget utkast av den eller den er hoppet over.</translation>
    </message>
    <message>
        <source>the tool</source>
        <translation>verktøyet</translation>
    </message>
</context>
</TS>
