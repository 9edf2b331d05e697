<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>%1 opens Wenlo&apos;s page. Sign in with Google, check that the company is right, and choose Connect.</source>
        <translation>%1 åpner Wenlos side. Logg inn med Google, sjekk at selskapet er riktig, og velg Koble til.</translation>
    </message>
    <message>
        <source>%1 pages from %2</source>
        <translation>%1 sider fra %2</translation>
    </message>
    <message>
        <source>1 page from %1</source>
        <translation>1 side fra %1</translation>
    </message>
    <message>
        <source>Add Wenlo to Claude Code</source>
        <translation>Legg Wenlo til i Claude Code</translation>
    </message>
    <message>
        <source>Add it in Copilot Studio</source>
        <translation>Legg den til i Copilot Studio</translation>
    </message>
    <message>
        <source>Add it to %1</source>
        <translation>Legg den til i %1</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Lagt til</translation>
    </message>
    <message>
        <source>Ask about the company and save what you learn, right from Claude Code in Terminal. Claude reads what Wenlo knows and suggests changes, which wait in Review until someone accepts them.</source>
        <translation>Spør om selskapet og ta vare på det du lærer, rett fra Claude Code i terminalen. Claude leser det Wenlo vet og foreslår endringer, som venter i Gjennomgang til noen godtar dem.</translation>
    </message>
    <message>
        <source>Ask about the company in ChatGPT, on any computer. ChatGPT reads what Wenlo knows and suggests changes, which wait in Review until someone accepts them.</source>
        <translation>Spør om selskapet i ChatGPT, på hvilken som helst datamaskin. ChatGPT leser det Wenlo vet og foreslår endringer, som venter i Gjennomgang til noen godtar dem.</translation>
    </message>
    <message>
        <source>Ask about the company in the Claude web app or the Claude app, on any computer. Claude reads what Wenlo knows and suggests changes, which wait in Review until someone accepts them.</source>
        <translation>Spør om selskapet i Claude på nettet eller i Claude-appen, på hvilken som helst datamaskin. Claude leser det Wenlo vet og foreslår endringer, som venter i Gjennomgang til noen godtar dem.</translation>
    </message>
    <message>
        <source>Ask away</source>
        <translation>Spør i vei</translation>
    </message>
    <message>
        <source>Claude Code %1 is too old for Wenlo. Update it, then check again.</source>
        <translation>Claude Code %1 er for gammel for Wenlo. Oppdater den, og sjekk igjen.</translation>
    </message>
    <message>
        <source>Claude Code can reach Wenlo now. Sign in the first time you use it.</source>
        <translation>Claude Code når Wenlo nå. Logg inn første gang du bruker det.</translation>
    </message>
    <message>
        <source>Claude Code is Anthropic&apos;s assistant for Terminal. Wenlo works with your own Claude subscription.</source>
        <translation>Claude Code er Anthropics assistent for terminalen. Wenlo bruker ditt eget Claude-abonnement.</translation>
    </message>
    <message>
        <source>Claude Code is installed and signed in on this computer.</source>
        <translation>Claude Code er installert og logget inn på denne datamaskinen.</translation>
    </message>
    <message>
        <source>Claude Code is installed. Sign in with your Claude account to use it.</source>
        <translation>Claude Code er installert. Logg inn med Claude-kontoen din for å bruke det.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Lukk</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>Copied, with a key in it. The key is in this command only; making a new one replaces it.</source>
        <translation>Kopiert, med en nøkkel i. Nøkkelen finnes bare i denne kommandoen; lager du en ny, erstatter den denne.</translation>
    </message>
    <message>
        <source>Copied.</source>
        <translation>Kopiert.</translation>
    </message>
    <message>
        <source>Copied. Paste it in Terminal and press Return.</source>
        <translation>Kopiert. Lim den inn i terminalen og trykk Retur.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopier</translation>
    </message>
    <message>
        <source>Copy Wenlo&apos;s address</source>
        <translation>Kopier Wenlos adresse</translation>
    </message>
    <message>
        <source>Copy again</source>
        <translation>Kopier igjen</translation>
    </message>
    <message>
        <source>Couldn&apos;t read that address: %1</source>
        <translation>Kunne ikke lese den adressen: %1</translation>
    </message>
    <message>
        <source>For a computer where nobody can sign in in a browser: Claude Code reaches Wenlo with a key of its own instead. Only admins and owners can make one.</source>
        <translation>For en datamaskin der ingen kan logge inn i en nettleser: Claude Code når Wenlo med en egen nøkkel i stedet. Bare administratorer og eiere kan lage en.</translation>
    </message>
    <message>
        <source>Give the company&apos;s Copilot what Wenlo knows, in Teams and Microsoft 365. Copilot reads it and suggests changes, which wait in Review until someone accepts them.</source>
        <translation>Gi selskapets Copilot det Wenlo vet, i Teams og Microsoft 365. Copilot leser det og foreslår endringer, som venter i Gjennomgang til noen godtar dem.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hjelp</translation>
    </message>
    <message>
        <source>How to install</source>
        <translation>Slik installerer du</translation>
    </message>
    <message>
        <source>If you&apos;ve added Wenlo before, run %1 first.</source>
        <translation>Hvis du har lagt til Wenlo før, kjører du %1 først.</translation>
    </message>
    <message>
        <source>In ChatGPT, open Settings → Apps &amp; Connectors. Under Advanced, turn on developer mode, then choose Create. Name it Wenlo, paste the address and choose OAuth.</source>
        <translation>Åpne Innstillinger → Apper og koblinger i ChatGPT. Slå på utviklermodus under Avansert, og velg deretter Opprett. Kall den Wenlo, lim inn adressen og velg OAuth.</translation>
    </message>
    <message>
        <source>In Claude Code, ask about the company in your own words, like &quot;How do we handle refunds?&quot;, or start one of Wenlo&apos;s guides by typing its command:</source>
        <translation>Spør om selskapet med dine egne ord i Claude Code, for eksempel «Hvordan håndterer vi refusjoner?», eller start en av Wenlos veiledninger ved å skrive kommandoen:</translation>
    </message>
    <message>
        <source>In Claude, open Settings → Connectors and choose Add custom connector. Name it Wenlo and paste the address.</source>
        <translation>Åpne Innstillinger → Koblinger i Claude og velg Legg til egendefinert kobling. Kall den Wenlo og lim inn adressen.</translation>
    </message>
    <message>
        <source>In Copilot Studio, open your agent and go to Tools. Choose Add a tool → Model Context Protocol, paste the address, and choose OAuth 2.0 with Dynamic discovery.</source>
        <translation>Åpne agenten din i Copilot Studio og gå til Verktøy. Velg Legg til et verktøy → Model Context Protocol, lim inn adressen og velg OAuth 2.0 med dynamisk oppdagelse.</translation>
    </message>
    <message>
        <source>It sees what you can see in Wenlo, and nothing more. Disconnect it any time in Settings → AI.</source>
        <translation>Den ser det du kan se i Wenlo, og ikke noe mer. Koble den fra når som helst under Innstillinger → KI.</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Senere</translation>
    </message>
    <message>
        <source>Let&apos;s work on our %1.</source>
        <translation>La oss jobbe med %1.</translation>
    </message>
    <message>
        <source>Make a key and copy the command</source>
        <translation>Lag en nøkkel og kopier kommandoen</translation>
    </message>
    <message>
        <source>No %1 yet</source>
        <translation>Ingen %1 ennå</translation>
    </message>
    <message>
        <source>No website? Get interviewed</source>
        <translation>Ikke noe nettsted? Bli intervjuet</translation>
    </message>
    <message>
        <source>Nothing to do: the key signs Claude Code in.</source>
        <translation>Ingenting å gjøre: nøkkelen logger Claude Code inn.</translation>
    </message>
    <message>
        <source>On a Business or Enterprise plan, an admin may need to allow this first.</source>
        <translation>På et Business- eller Enterprise-abonnement må kanskje en administrator tillate dette først.</translation>
    </message>
    <message>
        <source>On a Team or Enterprise plan, an owner adds it once for everyone.</source>
        <translation>På et Team- eller Enterprise-abonnement legger en eier den til én gang for alle.</translation>
    </message>
    <message>
        <source>Open Terminal</source>
        <translation>Åpne terminal</translation>
    </message>
    <message>
        <source>Or paste this in Terminal yourself:</source>
        <translation>Eller lim inn dette i terminalen selv:</translation>
    </message>
    <message>
        <source>Paste this in Terminal and press Return.</source>
        <translation>Lim inn dette i terminalen og trykk Retur.</translation>
    </message>
    <message>
        <source>Publish the agent to Teams and Microsoft 365 Copilot, then ask it about the company in your own words, like &quot;How do we handle refunds?&quot;</source>
        <translation>Publiser agenten til Teams og Microsoft 365 Copilot, og spør den så om selskapet med dine egne ord, for eksempel «Hvordan håndterer vi refusjoner?»</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Les</translation>
    </message>
    <message>
        <source>Read %1</source>
        <translation>Les %1</translation>
    </message>
    <message>
        <source>Read %1 and draft a first version of our knowledge.</source>
        <translation>Les %1 og lag et første utkast til kunnskapen vår.</translation>
    </message>
    <message>
        <source>Read %1 and draft what&apos;s new.</source>
        <translation>Les %1 og lag utkast til det som er nytt.</translation>
    </message>
    <message>
        <source>Restart now</source>
        <translation>Start på nytt nå</translation>
    </message>
    <message>
        <source>Restart to change the language</source>
        <translation>Start på nytt for å bytte språk</translation>
    </message>
    <message>
        <source>Sign in and connect</source>
        <translation>Logg inn og koble til</translation>
    </message>
    <message>
        <source>Sign in…</source>
        <translation>Logg inn …</translation>
    </message>
    <message>
        <source>Something went wrong. Try again.</source>
        <translation>Noe gikk galt. Prøv igjen.</translation>
    </message>
    <message>
        <source>Start a new chat and ask about the company in your own words, like &quot;How do we handle refunds?&quot; If %1 doesn&apos;t use Wenlo, turn it on in the chat&apos;s tools.</source>
        <translation>Start en ny samtale og spør om selskapet med dine egne ord, for eksempel «Hvordan håndterer vi refusjoner?» Hvis %1 ikke bruker Wenlo, slår du det på i samtalens verktøy.</translation>
    </message>
    <message>
        <source>This is where %1 reaches Wenlo.</source>
        <translation>Her finner %1 Wenlo.</translation>
    </message>
    <message>
        <source>This needs Copilot Studio. Whoever manages Microsoft 365 at the company usually sets it up once.</source>
        <translation>Dette krever Copilot Studio. Den som har ansvar for Microsoft 365 i selskapet, setter det vanligvis opp én gang.</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Verktøy</translation>
    </message>
    <message>
        <source>Type %1 and press Return. Then type %2, choose wenlo and Authenticate. Sign in with Google in your browser and choose Connect.</source>
        <translation>Skriv %1 og trykk Retur. Skriv så %2, velg wenlo og Authenticate. Logg inn med Google i nettleseren og velg Koble til.</translation>
    </message>
    <message>
        <source>Update…</source>
        <translation>Oppdater …</translation>
    </message>
    <message>
        <source>Use Wenlo in %1</source>
        <translation>Bruk Wenlo i %1</translation>
    </message>
    <message>
        <source>Use a key instead</source>
        <translation>Bruk en nøkkel i stedet</translation>
    </message>
    <message>
        <source>Wenlo Help</source>
        <translation>Wenlo-hjelp</translation>
    </message>
    <message>
        <source>Wenlo asks you a few questions and drafts it for you to review</source>
        <translation>Wenlo stiller deg noen spørsmål og lager et utkast du kan se gjennom</translation>
    </message>
    <message>
        <source>Wenlo couldn&apos;t find any text on %1. Some websites are built in a way Wenlo can&apos;t read yet: add documents instead, or get interviewed.</source>
        <translation>Wenlo fant ingen tekst på %1. Noen nettsteder er bygd slik at Wenlo ikke kan lese dem ennå: legg til dokumenter i stedet, eller bli intervjuet.</translation>
    </message>
    <message>
        <source>Wenlo is still replying</source>
        <translation>Wenlo svarer fortsatt</translation>
    </message>
    <message>
        <source>Wenlo shows its menus, buttons and messages in English after a restart.</source>
        <translation>Wenlo viser menyer, knapper og meldinger på norsk etter en omstart.</translation>
    </message>
    <message>
        <source>Work it out with Wenlo</source>
        <translation>Finn ut av det med Wenlo</translation>
    </message>
    <message>
        <source>Write it</source>
        <translation>Skriv den</translation>
    </message>
    <message>
        <source>our website</source>
        <translation>nettstedet vårt</translation>
    </message>
    <message>
        <source>these documents</source>
        <translation>disse dokumentene</translation>
    </message>
    <message>
        <source>this document</source>
        <translation>dette dokumentet</translation>
    </message>
    <message>
        <source>this page</source>
        <translation>denne siden</translation>
    </message>
</context>
</TS>
