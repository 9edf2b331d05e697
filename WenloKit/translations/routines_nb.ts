<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Wenlo only uses OpenRouter&apos;s providers that keep no data.</source>
        <translation>Wenlo bruker bare OpenRouter-leverandører som ikke lagrer data.</translation>
    </message>
    <message>
        <source>Wenlo asks OpenAI not to store it.</source>
        <translation>Wenlo ber OpenAI om ikke å lagre det.</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Hver dag</translation>
    </message>
    <message>
        <source>Every week</source>
        <translation>Hver uke</translation>
    </message>
    <message>
        <source>Every month</source>
        <translation>Hver måned</translation>
    </message>
    <message>
        <source>is</source>
        <translation>er</translation>
    </message>
    <message>
        <source>is not</source>
        <translation>er ikke</translation>
    </message>
    <message>
        <source>is before / less than</source>
        <translation>er før / mindre enn</translation>
    </message>
    <message>
        <source>is on or before / at most</source>
        <translation>er på eller før / høyst</translation>
    </message>
    <message>
        <source>is after / more than</source>
        <translation>er etter / mer enn</translation>
    </message>
    <message>
        <source>is on or after / at least</source>
        <translation>er på eller etter / minst</translation>
    </message>
    <message>
        <source>is filled in</source>
        <translation>er fylt ut</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>er tom</translation>
    </message>
    <message>
        <source>In my own email and Drive</source>
        <translation>I min egen e-post og Drive</translation>
    </message>
    <message>
        <source>In the company&apos;s tools</source>
        <translation>I selskapets verktøy</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Mandag</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Tirsdag</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Onsdag</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Torsdag</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Fredag</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Lørdag</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Søndag</translation>
    </message>
    <message>
        <source>A document changes in a tool</source>
        <translation>Et dokument endres i et verktøy</translation>
    </message>
    <message>
        <source>A document is removed from a tool</source>
        <translation>Et dokument fjernes fra et verktøy</translation>
    </message>
    <message>
        <source>Business data changes (e.g. a new invoice)</source>
        <translation>Forretningsdata endres (f.eks. en ny faktura)</translation>
    </message>
    <message>
        <source>Business data is removed</source>
        <translation>Forretningsdata fjernes</translation>
    </message>
    <message>
        <source>A tool finishes syncing</source>
        <translation>Et verktøy blir ferdig med å synkronisere</translation>
    </message>
    <message>
        <source>A tool fails to sync</source>
        <translation>Et verktøy klarer ikke å synkronisere</translation>
    </message>
    <message>
        <source>An entry&apos;s change is approved</source>
        <translation>En endring i en oppføring blir godkjent</translation>
    </message>
    <message>
        <source>An entry is marked as checked</source>
        <translation>En oppføring blir merket som kontrollert</translation>
    </message>
    <message>
        <source>Two records are merged as one</source>
        <translation>To poster slås sammen til én</translation>
    </message>
    <message>
        <source>A relation is added</source>
        <translation>En relasjon legges til</translation>
    </message>
    <message>
        <source>Someone is invited</source>
        <translation>Noen blir invitert</translation>
    </message>
    <message>
        <source>today</source>
        <translation>i dag</translation>
    </message>
    <message>
        <source>the start of the week</source>
        <translation>starten av uken</translation>
    </message>
    <message>
        <source>the start of the month</source>
        <translation>starten av måneden</translation>
    </message>
    <message>
        <source>the start of the quarter</source>
        <translation>starten av kvartalet</translation>
    </message>
    <message>
        <source>the start of the year</source>
        <translation>starten av året</translation>
    </message>
    <message>
        <source>Every day at %1</source>
        <translation>Hver dag kl. %1</translation>
    </message>
    <message>
        <source>On day %1 of every month at %2</source>
        <translation>Dag %1 i hver måned kl. %2</translation>
    </message>
    <message>
        <source> and </source>
        <translation> og </translation>
    </message>
    <message>
        <source>, again after %1 days</source>
        <translation>, igjen etter %1 dager</translation>
    </message>
    <message>
        <source>, once for each</source>
        <translation>, én gang for hver</translation>
    </message>
    <message>
        <source>When an %1 matches: %2%3</source>
        <translation>Når en %1 passer: %2%3</translation>
    </message>
    <message>
        <source>When a %1 matches: %2%3</source>
        <translation>Når en %1 passer: %2%3</translation>
    </message>
    <message>
        <source>When something happens</source>
        <translation>Når noe skjer</translation>
    </message>
    <message>
        <source>When %1</source>
        <translation>Når %1</translation>
    </message>
    <message>
        <source>, or </source>
        <translation>, eller </translation>
    </message>
    <message>
        <source>, only in my own email and Drive</source>
        <translation>, bare i min egen e-post og Drive</translation>
    </message>
    <message>
        <source>Every Monday at %1</source>
        <translation>Hver mandag kl. %1</translation>
    </message>
    <message>
        <source>Every Tuesday at %1</source>
        <translation>Hver tirsdag kl. %1</translation>
    </message>
    <message>
        <source>Every Wednesday at %1</source>
        <translation>Hver onsdag kl. %1</translation>
    </message>
    <message>
        <source>Every Thursday at %1</source>
        <translation>Hver torsdag kl. %1</translation>
    </message>
    <message>
        <source>Every Friday at %1</source>
        <translation>Hver fredag kl. %1</translation>
    </message>
    <message>
        <source>Every Saturday at %1</source>
        <translation>Hver lørdag kl. %1</translation>
    </message>
    <message>
        <source>Every Sunday at %1</source>
        <translation>Hver søndag kl. %1</translation>
    </message>
    <message>
        <source>Every %1 at %2</source>
        <translation>Hver %1 kl. %2</translation>
    </message>
    <message>
        <source>before</source>
        <translation>før</translation>
    </message>
    <message>
        <source>on or before</source>
        <translation>på eller før</translation>
    </message>
    <message>
        <source>after</source>
        <translation>etter</translation>
    </message>
    <message>
        <source>on or after</source>
        <translation>på eller etter</translation>
    </message>
    <message>
        <source>%1 ago</source>
        <translation>for %1 siden</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>om %1</translation>
    </message>
    <message>
        <source>%1 before %2</source>
        <translation>%1 før %2</translation>
    </message>
    <message>
        <source>%1 after %2</source>
        <translation>%1 etter %2</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 dag</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 dager</translation>
    </message>
    <message>
        <source>1 week</source>
        <translation>1 uke</translation>
    </message>
    <message>
        <source>%1 weeks</source>
        <translation>%1 uker</translation>
    </message>
    <message>
        <source>1 month</source>
        <translation>1 måned</translation>
    </message>
    <message>
        <source>%1 months</source>
        <translation>%1 måneder</translation>
    </message>
    <message>
        <source>1 year</source>
        <translation>1 år</translation>
    </message>
    <message>
        <source>%1 years</source>
        <translation>%1 år</translation>
    </message>
    <message>
        <source>Couldn&apos;t prepare a folder for it: %1</source>
        <translation>Kunne ikke klargjøre en mappe for den: %1</translation>
    </message>
    <message>
        <source>The conversations folder can&apos;t be found.</source>
        <translation>Finner ikke samtalemappen.</translation>
    </message>
    <message>
        <source>Signed out of Wenlo.</source>
        <translation>Logget ut av Wenlo.</translation>
    </message>
    <message>
        <source>It took too long and was stopped.</source>
        <translation>Det tok for lang tid og ble stoppet.</translation>
    </message>
    <message>
        <source>Claude Code stopped before it finished.</source>
        <translation>Claude Code stoppet før den var ferdig.</translation>
    </message>
    <message>
        <source>Something went wrong. Try again.</source>
        <translation>Noe gikk galt. Prøv igjen.</translation>
    </message>
</context>
</TS>
