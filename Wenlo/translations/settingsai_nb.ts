<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>%1 stops reaching Wenlo right away. You can connect it again from %1.</source>
        <translation>%1 mister tilgangen til Wenlo med en gang. Du kan koble det til igjen fra %1.</translation>
    </message>
    <message>
        <source>%1, API key</source>
        <translation>%1, API-nøkkel</translation>
    </message>
    <message>
        <source>%1, key ending in %2</source>
        <translation>%1, nøkkel som slutter på %2</translation>
    </message>
    <message>
        <source>%1, not signed in</source>
        <translation>%1, ikke logget inn</translation>
    </message>
    <message>
        <source>%1, too old for Wenlo</source>
        <translation>%1, for gammel for Wenlo</translation>
    </message>
    <message>
        <source>%1, your Claude subscription</source>
        <translation>%1, Claude-abonnementet ditt</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Add key</source>
        <translation>Legg til nøkkel</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Utseende</translation>
    </message>
    <message>
        <source>Ask about the company in Claude, ChatGPT, Copilot or Claude Code. They see what you can see, and nothing more.</source>
        <translation>Spør om bedriften i Claude, ChatGPT, Copilot eller Claude Code. De ser det du kan se, og ikke mer.</translation>
    </message>
    <message>
        <source>Can see</source>
        <translation>Kan se</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Sjekker …</translation>
    </message>
    <message>
        <source>Company key</source>
        <translation>Bedriftens nøkkel</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Koble fra</translation>
    </message>
    <message>
        <source>Disconnect %1?</source>
        <translation>Koble fra %1?</translation>
    </message>
    <message>
        <source>Disconnect…</source>
        <translation>Koble fra …</translation>
    </message>
    <message>
        <source>Everything anyone in the company can see</source>
        <translation>Alt som alle i bedriften kan se</translation>
    </message>
    <message>
        <source>Everything, including admins and owners only</source>
        <translation>Alt, også det bare administratorer og eiere ser</translation>
    </message>
    <message>
        <source>For now, routines run whenever they're due, even when no computer is open, only with an API key: Wenlo's server runs them with it. Your routines act as you and can read your own email and Drive, so they use the key only if you turn it on, and your mail is then processed under %1.%2 Usage is billed to that account.</source>
        <translation>Foreløpig kjører rutiner når de skal, også når ingen datamaskin er åpen, bare med en API-nøkkel: Wenlos server kjører dem med den. Rutinene dine handler som deg og kan lese din egen e-post og Drive, så de bruker nøkkelen bare hvis du slår den på, og e-posten din behandles da under %1.%2 Bruken faktureres den kontoen.</translation>
    </message>
    <message>
        <source>In use</source>
        <translation>I bruk</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Navn</translation>
    </message>
    <message>
        <source>New API key</source>
        <translation>Ny API-nøkkel</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Ikke installert</translation>
    </message>
    <message>
        <source>Not signed in.</source>
        <translation>Ikke logget inn.</translation>
    </message>
    <message>
        <source>Not used yet</source>
        <translation>Ikke brukt ennå</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>Leverandør</translation>
    </message>
    <message>
        <source>Replace key</source>
        <translation>Bytt nøkkel</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Rolle</translation>
    </message>
    <message>
        <source>Run my routines with the API key</source>
        <translation>Kjør rutinene mine med API-nøkkelen</translation>
    </message>
    <message>
        <source>Same as workspace</source>
        <translation>Samme som arbeidsområdet</translation>
    </message>
    <message>
        <source>Save model</source>
        <translation>Lagre modell</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Logg ut</translation>
    </message>
    <message>
        <source>Signs this computer out of Wenlo and removes its key from the keyring.</source>
        <translation>Logger denne datamaskinen ut av Wenlo og fjerner nøkkelen fra nøkkelringen.</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Use Wenlo in your AI tools…</source>
        <translation>Bruk Wenlo i KI-verktøyene dine …</translation>
    </message>
    <message>
        <source>Use for conversations</source>
        <translation>Bruk til samtaler</translation>
    </message>
    <message>
        <source>Use for routines</source>
        <translation>Bruk til rutiner</translation>
    </message>
    <message>
        <source>Used %1</source>
        <translation>Brukt %1</translation>
    </message>
    <message>
        <source>Write knowledge in</source>
        <translation>Skriv kunnskap på</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Du</translation>
    </message>
    <message>
        <source>Your AI tools</source>
        <translation>KI-verktøyene dine</translation>
    </message>
    <message>
        <source>Your own Claude Code on this computer: conversations, and routines while Wenlo is open.</source>
        <translation>Din egen Claude Code på denne datamaskinen: samtaler, og rutiner mens Wenlo er åpen.</translation>
    </message>
    <message>
        <source>the company's %1 account</source>
        <translation>bedriftens %1-konto</translation>
    </message>
    <message>
        <source>the company's AI account</source>
        <translation>bedriftens KI-konto</translation>
    </message>
</context>
</TS>
