<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Idea</source>
        <translation>Idé</translation>
    </message>
    <message>
        <source>Planned</source>
        <translation>Planlagt</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>Pågår</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Ferdig</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>På pause</translation>
    </message>
    <message>
        <source>What should we do next?</source>
        <translation>Hva bør vi gjøre nå?</translation>
    </message>
    <message>
        <source>We&apos;re just getting started. Help me work out what to do first.</source>
        <translation>Vi har akkurat startet. Hjelp meg å finne ut hva vi bør gjøre først.</translation>
    </message>
    <message>
        <source>1 record</source>
        <translation>1 post</translation>
    </message>
    <message>
        <source>%1 records</source>
        <translation>%1-oppføringer</translation>
    </message>
    <message>
        <source>1 entry</source>
        <translation>1 oppføring</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 oppføringer</translation>
    </message>
    <message>
        <source>Conversations</source>
        <translation>Samtaler</translation>
    </message>
    <message>
        <source>Websites</source>
        <translation>Nettsider</translation>
    </message>
    <message>
        <source>Documents you added</source>
        <translation>Dokumenter du har lagt til</translation>
    </message>
    <message>
        <source>Written by hand</source>
        <translation>Skrevet for hånd</translation>
    </message>
    <message>
        <source>Business data</source>
        <translation>Forretningsdata</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 og %2 til</translation>
    </message>
    <message>
        <source>%1, %2 and %3 more</source>
        <translation>%1, %2 og %3 til</translation>
    </message>
    <message>
        <source>Missing %1</source>
        <translation>Mangler %1</translation>
    </message>
    <message>
        <source>Missing %1 and %2 more</source>
        <translation>Mangler %1 og %2 til</translation>
    </message>
    <message>
        <source>1 open question</source>
        <translation>1 åpent spørsmål</translation>
    </message>
    <message>
        <source>%1 open questions</source>
        <translation>%1 åpne spørsmål</translation>
    </message>
    <message>
        <source>%1 out of date</source>
        <translation>%1 utdaterte</translation>
    </message>
    <message>
        <source>1 source changed</source>
        <translation>1 kilde endret</translation>
    </message>
    <message>
        <source>%1 sources changed</source>
        <translation>%1 kilder endret</translation>
    </message>
    <message>
        <source>Nothing about %1 yet</source>
        <translation>Ingenting om %1 ennå</translation>
    </message>
    <message>
        <source>One of the essentials</source>
        <translation>En av de viktigste</translation>
    </message>
    <message>
        <source>No policies or playbooks yet</source>
        <translation>Ingen retningslinjer eller prosedyrer ennå</translation>
    </message>
    <message>
        <source>No playbooks yet</source>
        <translation>Ingen prosedyrer ennå</translation>
    </message>
    <message>
        <source>No policies yet</source>
        <translation>Ingen retningslinjer ennå</translation>
    </message>
    <message>
        <source>The rules and procedures a company that sells what you sell needs</source>
        <translation>Reglene og rutinene et selskap som selger det dere selger, trenger</translation>
    </message>
    <message>
        <source>Goals and routines</source>
        <translation>Mål og rutiner</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identitet</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Marked</translation>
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
        <source>Let&apos;s work on our %1.</source>
        <translation>La oss jobbe med våre %1.</translation>
    </message>
    <message>
        <source>Interview me about what&apos;s missing.</source>
        <translation>Intervju meg om det som mangler.</translation>
    </message>
    <message>
        <source>Let&apos;s write a new version of “%1”.</source>
        <translation>La oss skrive en ny versjon av «%1».</translation>
    </message>
    <message>
        <source>Go through my new email (private to me).</source>
        <translation>Gå gjennom den nye e-posten min (privat for meg).</translation>
    </message>
    <message>
        <source>Go through my %1 new emails (private to me).</source>
        <translation>Gå gjennom de %1 nye e-postene mine (privat for meg).</translation>
    </message>
    <message>
        <source>Draft from the new document in our tools and my Drive.</source>
        <translation>Lag utkast fra det nye dokumentet i verktøyene våre og min Drive.</translation>
    </message>
    <message>
        <source>Draft from the %1 new documents in our tools and my Drive.</source>
        <translation>Lag utkast fra de %1 nye dokumentene i verktøyene våre og min Drive.</translation>
    </message>
    <message>
        <source>Interview me about our company and draft a first version of our knowledge in Wenlo: start with the essentials, one question at a time.</source>
        <translation>Intervju meg om selskapet vårt og lag en første versjon av kunnskapen vår i Wenlo: begynn med det viktigste, ett spørsmål om gangen.</translation>
    </message>
    <message>
        <source>Read our website %1 with Wenlo&apos;s read_web_page, then draft a first version of our company&apos;s knowledge in Wenlo: start with the essentials, and ask me about what the site doesn&apos;t say.</source>
        <translation>Les nettstedet vårt %1 med Wenlos read_web_page, og lag så en første versjon av selskapets kunnskap i Wenlo: begynn med det viktigste, og spør meg om det nettstedet ikke sier.</translation>
    </message>
    <message>
        <source>What do we sell, and who is it for?</source>
        <translation>Hva selger vi, og hvem er det for?</translation>
    </message>
    <message>
        <source>How are we different from our competitors?</source>
        <translation>Hvordan skiller vi oss fra konkurrentene?</translation>
    </message>
    <message>
        <source>Who is our ideal customer?</source>
        <translation>Hvem er vår ideelle kunde?</translation>
    </message>
    <message>
        <source>Sum up our most important policies</source>
        <translation>Oppsummer de viktigste retningslinjene våre</translation>
    </message>
    <message>
        <source>Write a one-page pricing overview for customers</source>
        <translation>Skriv en prisoversikt på én side for kunder</translation>
    </message>
    <message>
        <source>How are our initiatives going?</source>
        <translation>Hvordan går det med initiativene våre?</translation>
    </message>
    <message>
        <source>How are our metrics doing this month?</source>
        <translation>Hvordan ligger nøkkeltallene våre an denne måneden?</translation>
    </message>
    <message>
        <source>Which policies and playbooks do we need?</source>
        <translation>Hvilke retningslinjer og prosedyrer trenger vi?</translation>
    </message>
    <message>
        <source>Make our knowledge more precise</source>
        <translation>Gjør kunnskapen vår mer presis</translation>
    </message>
    <message>
        <source>Help me answer the open questions</source>
        <translation>Hjelp meg å svare på de åpne spørsmålene</translation>
    </message>
    <message>
        <source>Which customers bought the most this year?</source>
        <translation>Hvilke kunder har kjøpt mest i år?</translation>
    </message>
    <message>
        <source>Which customers haven&apos;t bought in six months?</source>
        <translation>Hvilke kunder har ikke kjøpt på seks måneder?</translation>
    </message>
    <message>
        <source>Which invoices are still unpaid?</source>
        <translation>Hvilke fakturaer er fortsatt ubetalt?</translation>
    </message>
    <message>
        <source>How much recurring revenue do we have?</source>
        <translation>Hvor mye gjentakende inntekt har vi?</translation>
    </message>
    <message>
        <source>What sold best last month?</source>
        <translation>Hva solgte best forrige måned?</translation>
    </message>
    <message>
        <source>Which emails are waiting for my reply?</source>
        <translation>Hvilke e-poster venter på svar fra meg?</translation>
    </message>
    <message>
        <source>What do customers ask about most in my email?</source>
        <translation>Hva spør kundene oftest om i e-posten min?</translation>
    </message>
    <message>
        <source>Draft a reply to my latest customer email</source>
        <translation>Skriv et utkast til svar på den siste kunde-e-posten min</translation>
    </message>
    <message>
        <source>What&apos;s in our documents that we haven&apos;t written down?</source>
        <translation>Hva står i dokumentene våre som vi ikke har skrevet ned?</translation>
    </message>
    <message>
        <source>Remind customers about overdue invoices</source>
        <translation>Minn kunder på forfalte fakturaer</translation>
    </message>
    <message>
        <source>Prepare replies to customer emails every morning</source>
        <translation>Forbered svar på kunde-e-poster hver morgen</translation>
    </message>
    <message>
        <source>Which routines could save us time?</source>
        <translation>Hvilke rutiner kan spare oss tid?</translation>
    </message>
    <message>
        <source>Give me a summary of our week every Friday</source>
        <translation>Gi meg et sammendrag av uken hver fredag</translation>
    </message>
    <message>
        <source>What should a new employee know in their first week?</source>
        <translation>Hva bør en ny ansatt vite den første uken?</translation>
    </message>
    <message>
        <source>Explain what we do as if I were a new customer</source>
        <translation>Forklar hva vi gjør som om jeg var en ny kunde</translation>
    </message>
    <message>
        <source>Write a LinkedIn post about what we do, in our tone of voice</source>
        <translation>Skriv et LinkedIn-innlegg om hva vi gjør, i vår tone</translation>
    </message>
    <message>
        <source>Write a LinkedIn post about what we do</source>
        <translation>Skriv et LinkedIn-innlegg om hva vi gjør</translation>
    </message>
    <message>
        <source>Draft a welcome email for a new customer, in our tone of voice</source>
        <translation>Skriv et utkast til en velkomst-e-post til en ny kunde, i vår tone</translation>
    </message>
    <message>
        <source>Draft a welcome email for a new customer</source>
        <translation>Skriv et utkast til en velkomst-e-post til en ny kunde</translation>
    </message>
    <message>
        <source>Draft a job ad for our next hire, in our tone of voice</source>
        <translation>Skriv et utkast til en stillingsannonse for neste ansettelse, i vår tone</translation>
    </message>
    <message>
        <source>Draft a job ad for our next hire</source>
        <translation>Skriv et utkast til en stillingsannonse for neste ansettelse</translation>
    </message>
    <message>
        <source>Interview me about what&apos;s missing</source>
        <translation>Intervju meg om det som mangler</translation>
    </message>
    <message>
        <source>Help me capture our tone of voice</source>
        <translation>Hjelp meg å beskrive tonen vår</translation>
    </message>
    <message>
        <source>Let me tell you how we onboard a new customer</source>
        <translation>La meg fortelle hvordan vi tar imot en ny kunde</translation>
    </message>
    <message>
        <source>What could hold us back next year?</source>
        <translation>Hva kan holde oss tilbake neste år?</translation>
    </message>
    <message>
        <source>1 draft</source>
        <translation>1 utkast</translation>
    </message>
    <message>
        <source>%1 drafts</source>
        <translation>%1 utkast</translation>
    </message>
    <message>
        <source>1 question</source>
        <translation>1 spørsmål</translation>
    </message>
    <message>
        <source>%1 questions</source>
        <translation>%1 spørsmål</translation>
    </message>
    <message>
        <source>1 email</source>
        <translation>1 e-post</translation>
    </message>
    <message>
        <source>%1 emails</source>
        <translation>%1 e-poster</translation>
    </message>
    <message>
        <source>%1+ matches</source>
        <translation>%1+ treff</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>1 treff</translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation>%1 treff</translation>
    </message>
    <message>
        <source>1 change</source>
        <translation>1 endring</translation>
    </message>
    <message>
        <source>%1 changes</source>
        <translation>%1 endringer</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 og %2</translation>
    </message>
    <message>
        <source>%1 is waiting for you.</source>
        <translation>%1 venter på deg.</translation>
    </message>
    <message>
        <source>%1 are waiting for you.</source>
        <translation>%1 venter på deg.</translation>
    </message>
    <message>
        <source>Couldn&apos;t load %1.</source>
        <translation>Kunne ikke laste inn %1.</translation>
    </message>
    <message>
        <source>%1 isn&apos;t a web page.</source>
        <translation>%1 er ikke en nettside.</translation>
    </message>
    <message>
        <source>Couldn&apos;t create the folder %1.</source>
        <translation>Kunne ikke opprette mappen %1.</translation>
    </message>
    <message>
        <source>Enter a web address like %1.</source>
        <translation>Skriv inn en nettadresse som %1.</translation>
    </message>
</context>
</TS>
