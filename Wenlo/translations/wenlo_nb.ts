<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>%1 new</source>
        <translation>%1 nye</translation>
    </message>
    <message>
        <source>99+ new</source>
        <translation>99+ nye</translation>
    </message>
    <message>
        <source>A separate workspace for another company. You&apos;ll be its owner.</source>
        <translation>Et eget arbeidsområde for et annet selskap. Du blir eieren.</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>API-nøkkel</translation>
    </message>
    <message>
        <source>About Wenlo</source>
        <translation>Om Wenlo</translation>
    </message>
    <message>
        <source>Acme Inc.</source>
        <translation>Acme AS</translation>
    </message>
    <message>
        <source>All caught up</source>
        <translation>Alt er gjennomgått</translation>
    </message>
    <message>
        <source>All entries</source>
        <translation>Alle oppføringer</translation>
    </message>
    <message>
        <source>Business data</source>
        <translation>Forretningsdata</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Sjekk igjen</translation>
    </message>
    <message>
        <source>Check for updates…</source>
        <translation>Se etter oppdateringer …</translation>
    </message>
    <message>
        <source>Choose a draft</source>
        <translation>Velg et utkast</translation>
    </message>
    <message>
        <source>Choose a question to answer it or talk it through.</source>
        <translation>Velg et spørsmål for å svare på det eller snakke det gjennom.</translation>
    </message>
    <message>
        <source>Choose a suggestion to decide on it.</source>
        <translation>Velg et forslag for å ta stilling til det.</translation>
    </message>
    <message>
        <source>Choose a workspace.</source>
        <translation>Velg et arbeidsområde.</translation>
    </message>
    <message>
        <source>Choose an entry to read it.</source>
        <translation>Velg en oppføring for å lese den.</translation>
    </message>
    <message>
        <source>Choose one to check it and carry it out.</source>
        <translation>Velg en for å sjekke den og utføre den.</translation>
    </message>
    <message>
        <source>Choose one to see what every connected system knows about it.</source>
        <translation>Velg en for å se hva hvert tilkoblet system vet om den.</translation>
    </message>
    <message>
        <source>Claude Code %1 is too old for Wenlo. Update it; Wenlo notices when it&apos;s done.</source>
        <translation>Claude Code %1 er for gammel for Wenlo. Oppdater den; Wenlo merker når det er gjort.</translation>
    </message>
    <message>
        <source>Claude Code is installed but not signed in. Sign in with your Claude account; Wenlo never sees your credentials.</source>
        <translation>Claude Code er installert, men ikke logget inn. Logg inn med Claude-kontoen din; Wenlo ser aldri påloggingen din.</translation>
    </message>
    <message>
        <source>Claude Code isn&apos;t responding</source>
        <translation>Claude Code svarer ikke</translation>
    </message>
    <message>
        <source>Claude can only do what Wenlo allows, and read files you attach.</source>
        <translation>Claude kan bare gjøre det Wenlo tillater, og lese filer du legger ved.</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Selskap</translation>
    </message>
    <message>
        <source>Confirm it&apos;s still accurate</source>
        <translation>Bekreft at den fortsatt stemmer</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Koble til</translation>
    </message>
    <message>
        <source>Connect Claude</source>
        <translation>Koble til Claude</translation>
    </message>
    <message>
        <source>Connecting to %1…</source>
        <translation>Kobler til %1 …</translation>
    </message>
    <message>
        <source>Contact us</source>
        <translation>Kontakt oss</translation>
    </message>
    <message>
        <source>Continue with %1</source>
        <translation>Fortsett med %1</translation>
    </message>
    <message>
        <source>Conversations count toward that account&apos;s usage.</source>
        <translation>Samtaler teller mot bruken på den kontoen.</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Opprett</translation>
    </message>
    <message>
        <source>Create workspace</source>
        <translation>Opprett arbeidsområde</translation>
    </message>
    <message>
        <source>Create workspace…</source>
        <translation>Opprett arbeidsområde …</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Mørk</translation>
    </message>
    <message>
        <source>Development build: updates are off.</source>
        <translation>Utviklerversjon: oppdateringer er slått av.</translation>
    </message>
    <message>
        <source>Drafts, questions and changes waiting for you</source>
        <translation>Utkast, spørsmål og endringer som venter på deg</translation>
    </message>
    <message>
        <source>Edit entry</source>
        <translation>Rediger oppføring</translation>
    </message>
    <message>
        <source>Emails and other things Wenlo prepares for you appear here, and nothing goes out until you say yes.</source>
        <translation>E-poster og annet Wenlo forbereder for deg dukker opp her, og ingenting sendes før du sier ja.</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Oppføring</translation>
    </message>
    <message>
        <source>Everything your company knows, in one place.</source>
        <translation>Alt selskapet ditt vet, på ett sted.</translation>
    </message>
    <message>
        <source>Everything your company knows, put to work.</source>
        <translation>Alt selskapet ditt vet, satt i arbeid.</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fil</translation>
    </message>
    <message>
        <source>Goals and routines</source>
        <translation>Mål og rutiner</translation>
    </message>
    <message>
        <source>How to install Claude Code</source>
        <translation>Slik installerer du Claude Code</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identitet</translation>
    </message>
    <message>
        <source>Invited to a company? Sign in with the email address the invite was sent to, and you&apos;ll go straight in.</source>
        <translation>Invitert til et selskap? Logg inn med e-postadressen invitasjonen ble sendt til, så kommer du rett inn.</translation>
    </message>
    <message>
        <source>Knowledge</source>
        <translation>Kunnskap</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Språk</translation>
    </message>
    <message>
        <source>Leave the API key empty to sign in to this server with your account.</source>
        <translation>La API-nøkkelen stå tom for å logge inn på denne serveren med kontoen din.</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliotek</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Lys</translation>
    </message>
    <message>
        <source>Made in Norway. Your data is stored in the EU.</source>
        <translation>Laget i Norge. Dataene dine lagres i EU.</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Marked</translation>
    </message>
    <message>
        <source>New documents or email to draft from</source>
        <translation>Nye dokumenter eller e-post å lage utkast fra</translation>
    </message>
    <message>
        <source>New entry</source>
        <translation>Ny oppføring</translation>
    </message>
    <message>
        <source>New workspace</source>
        <translation>Nytt arbeidsområde</translation>
    </message>
    <message>
        <source>No open questions</source>
        <translation>Ingen åpne spørsmål</translation>
    </message>
    <message>
        <source>No question selected</source>
        <translation>Ingen spørsmål valgt</translation>
    </message>
    <message>
        <source>No selection</source>
        <translation>Ingen valgt</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>Ikke nå</translation>
    </message>
    <message>
        <source>Nothing changes your company&apos;s knowledge until you accept it.</source>
        <translation>Ingenting endrer selskapets kunnskap før du godtar det.</translation>
    </message>
    <message>
        <source>Nothing here yet.</source>
        <translation>Ingenting her ennå.</translation>
    </message>
    <message>
        <source>Nothing is waiting for you. When Wenlo learns something new, it lands here for you to accept.</source>
        <translation>Ingenting venter på deg. Når Wenlo lærer noe nytt, havner det her så du kan godta det.</translation>
    </message>
    <message>
        <source>Nothing selected</source>
        <translation>Ingenting valgt</translation>
    </message>
    <message>
        <source>Nothing to carry out</source>
        <translation>Ingenting å utføre</translation>
    </message>
    <message>
        <source>Nothing to match</source>
        <translation>Ingenting å koble sammen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Optional, %1</source>
        <translation>Valgfritt, %1</translation>
    </message>
    <message>
        <source>Organization</source>
        <translation>Organisasjon</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Annet</translation>
    </message>
    <message>
        <source>Pick one on the left to read it, edit it or talk it through.</source>
        <translation>Velg et til venstre for å lese det, redigere det eller snakke det gjennom.</translation>
    </message>
    <message>
        <source>Privacy policy</source>
        <translation>Personvern</translation>
    </message>
    <message>
        <source>Quit Wenlo</source>
        <translation>Avslutt Wenlo</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Oppdater</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Gjennomgang</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Set up a workspace for your company.</source>
        <translation>Sett opp et arbeidsområde for selskapet ditt.</translation>
    </message>
    <message>
        <source>Sign in to Claude Code</source>
        <translation>Logg inn i Claude Code</translation>
    </message>
    <message>
        <source>Sign in to Claude Code…</source>
        <translation>Logg inn i Claude Code …</translation>
    </message>
    <message>
        <source>Signed in as %1</source>
        <translation>Logget inn som %1</translation>
    </message>
    <message>
        <source>Signed in as %1 · %2</source>
        <translation>Logget inn som %1 · %2</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>Noe gikk galt</translation>
    </message>
    <message>
        <source>Switch workspace</source>
        <translation>Bytt arbeidsområde</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <source>Talk to Wenlo</source>
        <translation>Snakk med Wenlo</translation>
    </message>
    <message>
        <source>Terms of service</source>
        <translation>Vilkår</translation>
    </message>
    <message>
        <source>The language your company&apos;s knowledge is written in</source>
        <translation>Språket selskapets kunnskap er skrevet på</translation>
    </message>
    <message>
        <source>The sign-in sheet couldn&apos;t open.</source>
        <translation>Innloggingsvinduet kunne ikke åpnes.</translation>
    </message>
    <message>
        <source>This build of Wenlo can&apos;t talk to a server yet.</source>
        <translation>Denne versjonen av Wenlo kan ikke snakke med en server ennå.</translation>
    </message>
    <message>
        <source>This server doesn&apos;t have sign-in set up.</source>
        <translation>Denne serveren har ikke satt opp innlogging.</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>I dag</translation>
    </message>
    <message>
        <source>Update Claude Code</source>
        <translation>Oppdater Claude Code</translation>
    </message>
    <message>
        <source>Update Claude Code…</source>
        <translation>Oppdater Claude Code …</translation>
    </message>
    <message>
        <source>Use Claude Code</source>
        <translation>Bruk Claude Code</translation>
    </message>
    <message>
        <source>Updates are off.</source>
        <translation>Oppdateringer er slått av.</translation>
    </message>
    <message>
        <source>Use a different account</source>
        <translation>Bruk en annen konto</translation>
    </message>
    <message>
        <source>Use another server</source>
        <translation>Bruk en annen server</translation>
    </message>
    <message>
        <source>Use another server…</source>
        <translation>Bruk en annen server …</translation>
    </message>
    <message>
        <source>Use your Claude Code?</source>
        <translation>Bruke din Claude Code?</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>Versjon %1 (%2)</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Vis</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Nettsted</translation>
    </message>
    <message>
        <source>Welcome to Wenlo</source>
        <translation>Velkommen til Wenlo</translation>
    </message>
    <message>
        <source>Wenlo never sees your Claude credentials.</source>
        <translation>Wenlo ser aldri påloggingen din til Claude.</translation>
    </message>
    <message>
        <source>Wenlo talks with you through Claude Code on this computer, signed in as %1.</source>
        <translation>Wenlo snakker med deg gjennom Claude Code på denne datamaskinen, logget inn som %1.</translation>
    </message>
    <message>
        <source>Wenlo talks with you through your own Claude Code, using your Claude subscription. Install Claude Code and sign in; Wenlo notices when it&apos;s ready.</source>
        <translation>Wenlo snakker med deg gjennom din egen Claude Code, med ditt Claude-abonnement. Installer Claude Code og logg inn; Wenlo merker når det er klart.</translation>
    </message>
    <message>
        <source>What your knowledge covers and what&apos;s missing</source>
        <translation>Hva kunnskapen dekker og hva som mangler</translation>
    </message>
    <message>
        <source>When Wenlo isn&apos;t sure about something, it asks here instead of guessing. Nothing needs an answer right now.</source>
        <translation>Når Wenlo er usikker på noe, spør den her i stedet for å gjette. Ingenting trenger svar akkurat nå.</translation>
    </message>
    <message>
        <source>When records in different tools look like the same customer or product, Wenlo asks you here.</source>
        <translation>Når oppføringer i ulike verktøy ser ut som samme kunde eller produkt, spør Wenlo deg her.</translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation>Arbeidsområde</translation>
    </message>
    <message>
        <source>Write it yourself</source>
        <translation>Skriv det selv</translation>
    </message>
    <message>
        <source>You can turn this off in Settings.</source>
        <translation>Du kan slå dette av i Innstillinger.</translation>
    </message>
    <message>
        <source>Connect your AI</source>
        <translation>Koble til AI-en din</translation>
    </message>
    <message>
        <source>Let Wenlo read %1</source>
        <translation>La Wenlo lese %1</translation>
    </message>
    <message>
        <source>Tell Wenlo about the company</source>
        <translation>Fortell Wenlo om selskapet</translation>
    </message>
    <message>
        <source>Connect your tools</source>
        <translation>Koble til verktøyene dine</translation>
    </message>
    <message>
        <source>Let Wenlo work in the background</source>
        <translation>La Wenlo jobbe i bakgrunnen</translation>
    </message>
    <message>
        <source>Invite your team</source>
        <translation>Inviter teamet ditt</translation>
    </message>
    <message>
        <source>Ask Wenlo from Claude or ChatGPT</source>
        <translation>Spør Wenlo fra Claude eller ChatGPT</translation>
    </message>
    <message>
        <source>the tools you use</source>
        <translation>verktøyene du bruker</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 og %2</translation>
    </message>
    <message>
        <source>Claude Code on this computer is signed in as %1. Wenlo can work through it; it counts toward that account&apos;s usage. Wenlo then reads %2.</source>
        <translation>Claude Code på denne datamaskinen er logget inn som %1. Wenlo kan jobbe gjennom det; det teller mot forbruket til den kontoen. Deretter leser Wenlo %2.</translation>
    </message>
    <message>
        <source>Claude Code on this computer is signed in as %1. Wenlo can work through it; it counts toward that account&apos;s usage.</source>
        <translation>Claude Code på denne datamaskinen er logget inn som %1. Wenlo kan jobbe gjennom det; det teller mot forbruket til den kontoen.</translation>
    </message>
    <message>
        <source>Wenlo works through the Claude you already have. Connect it in the Claude app in a minute, or install Claude Code to work with Wenlo right here.</source>
        <translation>Wenlo jobber gjennom den Claude du allerede har. Koble den til i Claude-appen på et minutt, eller installer Claude Code for å jobbe med Wenlo her.</translation>
    </message>
    <message>
        <source>Wenlo reads %1 and drafts a first version of your company&apos;s knowledge. Nothing counts until you accept it in Review.</source>
        <translation>Wenlo leser %1 og lager et første utkast til selskapets kunnskap. Ingenting gjelder før du godtar det i Gjennomgang.</translation>
    </message>
    <message>
        <source>Give Wenlo your website and it drafts a first version of your company&apos;s knowledge. Nothing counts until you accept it in Review.</source>
        <translation>Gi Wenlo nettstedet ditt, så lager den et første utkast til selskapets kunnskap. Ingenting gjelder før du godtar det i Gjennomgang.</translation>
    </message>
    <message>
        <source>Ask Claude to do it: copy this, and paste it in a new chat in the Claude app.</source>
        <translation>Be Claude gjøre det: kopier dette og lim det inn i en ny samtale i Claude-appen.</translation>
    </message>
    <message>
        <source>Once your AI is connected, Wenlo reads your website and drafts a first version of your company&apos;s knowledge.</source>
        <translation>Når AI-en din er koblet til, leser Wenlo nettstedet ditt og lager et første utkast til selskapets kunnskap.</translation>
    </message>
    <message>
        <source>Wenlo keeps up with %1 and drafts from what&apos;s new, so your knowledge stays current.</source>
        <translation>Wenlo følger med på %1 og lager utkast fra det som er nytt, så kunnskapen din holder seg oppdatert.</translation>
    </message>
    <message>
        <source>Routines are work Wenlo does by itself, like a weekly look at what&apos;s missing. This computer does them with Claude Code while Wenlo is open, and Wenlo opens when you log in.</source>
        <translation>Rutiner er arbeid Wenlo gjør selv, som en ukentlig titt på hva som mangler. Denne datamaskinen gjør dem med Claude Code mens Wenlo er åpen, og Wenlo åpnes når du logger inn.</translation>
    </message>
    <message>
        <source>Invite the people you work with. They sign in with the email address you invite and go straight to your company.</source>
        <translation>Inviter dem du jobber med. De logger inn med e-postadressen du inviterer, og kommer rett til selskapet ditt.</translation>
    </message>
    <message>
        <source>Ask about the company in Claude, ChatGPT or Copilot, wherever you work. They see what you can see in Wenlo, and nothing more.</source>
        <translation>Spør om selskapet i Claude, ChatGPT eller Copilot, der du jobber. De ser det du kan se i Wenlo, og ikke mer.</translation>
    </message>
    <message>
        <source>No Claude? Wenlo&apos;s own AI is coming.</source>
        <translation>Ingen Claude? Wenlos egen AI kommer.</translation>
    </message>
    <message>
        <source>Use the Claude app instead…</source>
        <translation>Bruk Claude-appen i stedet …</translation>
    </message>
    <message>
        <source>Connect in the Claude app…</source>
        <translation>Koble til i Claude-appen …</translation>
    </message>
    <message>
        <source>Install Claude Code</source>
        <translation>Installer Claude Code</translation>
    </message>
    <message>
        <source>Connect a tool…</source>
        <translation>Koble til et verktøy …</translation>
    </message>
    <message>
        <source>Run on this computer</source>
        <translation>Kjør på denne datamaskinen</translation>
    </message>
    <message>
        <source>Use the server instead…</source>
        <translation>Bruk serveren i stedet …</translation>
    </message>
    <message>
        <source>Invite someone…</source>
        <translation>Inviter noen …</translation>
    </message>
    <message>
        <source>Show me how…</source>
        <translation>Vis meg hvordan …</translation>
    </message>
    <message>
        <source>Use it in Claude Code…</source>
        <translation>Bruk det i Claude Code …</translation>
    </message>
    <message>
        <source>Set up Wenlo</source>
        <translation>Sett opp Wenlo</translation>
    </message>
    <message>
        <source>%1 of %2 done</source>
        <translation>%1 av %2 ferdig</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Skjul</translation>
    </message>
    <message>
        <source>Every step is also in Settings and Help</source>
        <translation>Alle stegene finnes også i Innstillinger og Hjelp</translation>
    </message>
    <message>
        <source>That sign-in link isn&apos;t from this sign-in, so Wenlo ignored it. Finish signing in in your browser, or cancel.</source>
        <translation>Den innloggingslenken hører ikke til denne innloggingen, så Wenlo så bort fra den. Fullfør innloggingen i nettleseren, eller avbryt.</translation>
    </message>
    <message>
        <source>That sign-in link is from a sign-in that has ended. Sign in again.</source>
        <translation>Den innloggingslenken er fra en innlogging som er avsluttet. Logg inn på nytt.</translation>
    </message>
    <message>
        <source>Finish signing in in your browser.</source>
        <translation>Fullfør innloggingen i nettleseren.</translation>
    </message>
    <message>
        <source>No email program on this computer could open %1.</source>
        <translation>Fant ikke noe e-postprogram på denne datamaskinen som kunne åpne %1.</translation>
    </message>
    <message>
        <source>Nothing on this computer could call %1.</source>
        <translation>Ingenting på denne datamaskinen kunne ringe %1.</translation>
    </message>
    <message>
        <source>No web browser on this computer could open %1.</source>
        <translation>Fant ingen nettleser på denne datamaskinen som kunne åpne %1.</translation>
    </message>
    <message>
        <source>No terminal could be opened on this computer. Open one yourself and paste the command there.</source>
        <translation>Ingen terminal kunne åpnes på denne datamaskinen. Åpne en selv og lim inn kommandoen der.</translation>
    </message>
</context>
</TS>
