<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>API key</source>
        <translation>API-nøkkel</translation>
    </message>
    <message>
        <source>Acme Inc.</source>
        <translation>Acme AS</translation>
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
        <source>Choose a workspace.</source>
        <translation>Velg et arbeidsområde.</translation>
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
        <source>Create workspace</source>
        <translation>Opprett arbeidsområde</translation>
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
        <source>Everything your company knows, in one place.</source>
        <translation>Alt selskapet ditt vet, på ett sted.</translation>
    </message>
    <message>
        <source>Everything your company knows, put to work.</source>
        <translation>Alt selskapet ditt vet, satt i arbeid.</translation>
    </message>
    <message>
        <source>How to install Claude Code</source>
        <translation>Slik installerer du Claude Code</translation>
    </message>
    <message>
        <source>Invited to a company? Sign in with the email address the invite was sent to, and you&apos;ll go straight in.</source>
        <translation>Invitert til et selskap? Logg inn med e-postadressen invitasjonen ble sendt til, så kommer du rett inn.</translation>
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
        <source>Light</source>
        <translation>Lys</translation>
    </message>
    <message>
        <source>Made in Norway. Your data is stored in the EU.</source>
        <translation>Laget i Norge. Dataene dine lagres i EU.</translation>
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
        <source>Optional, %1</source>
        <translation>Valgfritt, %1</translation>
    </message>
    <message>
        <source>Privacy policy</source>
        <translation>Personvern</translation>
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
        <source>System default</source>
        <translation>Systemstandard</translation>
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
        <source>This server doesn&apos;t have sign-in set up.</source>
        <translation>Denne serveren har ikke satt opp innlogging.</translation>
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
        <source>Use a different account</source>
        <translation>Bruk en annen konto</translation>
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
        <source>Wenlo talks with you through Claude Code on this Mac, signed in as %1.</source>
        <translation>Wenlo snakker med deg gjennom Claude Code på denne maskinen, logget inn som %1.</translation>
    </message>
    <message>
        <source>Wenlo talks with you through your own Claude Code, using your Claude subscription. Install Claude Code and sign in; Wenlo notices when it&apos;s ready.</source>
        <translation>Wenlo snakker med deg gjennom din egen Claude Code, med ditt Claude-abonnement. Installer Claude Code og logg inn; Wenlo merker når det er klart.</translation>
    </message>
    <message>
        <source>You can turn this off in Settings.</source>
        <translation>Du kan slå dette av i Innstillinger.</translation>
    </message>
</context>
</TS>
