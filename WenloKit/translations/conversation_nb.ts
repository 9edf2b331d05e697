<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Checked what Wenlo knows</source>
        <translation>Sjekket hva Wenlo vet</translation>
    </message>
    <message>
        <source>Looked up entry types</source>
        <translation>Slo opp oppføringstyper</translation>
    </message>
    <message>
        <source>Searched for “%1”</source>
        <translation>Søkte etter «%1»</translation>
    </message>
    <message>
        <source>Looked through %1 entries</source>
        <translation>Så gjennom %1-oppføringer</translation>
    </message>
    <message>
        <source>Searched company knowledge</source>
        <translation>Søkte i bedriftskunnskapen</translation>
    </message>
    <message>
        <source>Read an entry</source>
        <translation>Leste en oppføring</translation>
    </message>
    <message>
        <source>Read how to write %1 entries</source>
        <translation>Leste hvordan %1-oppføringer skrives</translation>
    </message>
    <message>
        <source>Read a drafting guide</source>
        <translation>Leste en skriveveiledning</translation>
    </message>
    <message>
        <source>Checked drafts set aside before</source>
        <translation>Sjekket utkast som er lagt til side før</translation>
    </message>
    <message>
        <source>Checked open questions</source>
        <translation>Sjekket åpne spørsmål</translation>
    </message>
    <message>
        <source>Tried to draft an entry</source>
        <translation>Prøvde å lage utkast til en oppføring</translation>
    </message>
    <message>
        <source>Wrote an email</source>
        <translation>Skrev en e-post</translation>
    </message>
    <message>
        <source>Searched your email for “%1”</source>
        <translation>Søkte i e-posten din etter «%1»</translation>
    </message>
    <message>
        <source>Searched your email</source>
        <translation>Søkte i e-posten din</translation>
    </message>
    <message>
        <source>Read an email thread</source>
        <translation>Leste en e-posttråd</translation>
    </message>
    <message>
        <source>Tried to record an open question</source>
        <translation>Prøvde å registrere et åpent spørsmål</translation>
    </message>
    <message>
        <source>Checked new documents from your tools</source>
        <translation>Sjekket nye dokumenter fra verktøyene dine</translation>
    </message>
    <message>
        <source>Checked which documents changed</source>
        <translation>Sjekket hvilke dokumenter som er endret</translation>
    </message>
    <message>
        <source>Read a document</source>
        <translation>Leste et dokument</translation>
    </message>
    <message>
        <source>Searched documents for “%1”</source>
        <translation>Søkte i dokumenter etter «%1»</translation>
    </message>
    <message>
        <source>Searched documents</source>
        <translation>Søkte i dokumenter</translation>
    </message>
    <message>
        <source>Set aside a document with nothing new</source>
        <translation>La til side et dokument uten noe nytt</translation>
    </message>
    <message>
        <source>Marked a document as drafted</source>
        <translation>Merket et dokument som utkastet</translation>
    </message>
    <message>
        <source>Checked what business data there is</source>
        <translation>Sjekket hvilke forretningsdata som finnes</translation>
    </message>
    <message>
        <source>Looked up “%1”</source>
        <translation>Slo opp «%1»</translation>
    </message>
    <message>
        <source>Looked through %1</source>
        <translation>Så gjennom %1</translation>
    </message>
    <message>
        <source>Read details from your systems</source>
        <translation>Leste detaljer fra systemene dine</translation>
    </message>
    <message>
        <source>Calculated a metric</source>
        <translation>Beregnet et måltall</translation>
    </message>
    <message>
        <source>Suggested that two records are the same</source>
        <translation>Foreslo at to oppføringer er de samme</translation>
    </message>
    <message>
        <source>Suggested a relation</source>
        <translation>Foreslo en relasjon</translation>
    </message>
    <message>
        <source>Read %1</source>
        <translation>Leste %1</translation>
    </message>
    <message>
        <source>Read a file</source>
        <translation>Leste en fil</translation>
    </message>
    <message>
        <source>Searched the web for “%1”</source>
        <translation>Søkte på nettet etter «%1»</translation>
    </message>
    <message>
        <source>Searched the web</source>
        <translation>Søkte på nettet</translation>
    </message>
    <message>
        <source>Read a page on %1</source>
        <translation>Leste en side på %1</translation>
    </message>
    <message>
        <source>Read a web page</source>
        <translation>Leste en nettside</translation>
    </message>
    <message>
        <source>Used %1</source>
        <translation>Brukte %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t draft an entry</source>
        <translation>Kunne ikke lage utkast til en oppføring</translation>
    </message>
    <message>
        <source>Couldn&apos;t write the email</source>
        <translation>Kunne ikke skrive e-posten</translation>
    </message>
    <message>
        <source>Couldn&apos;t record an open question</source>
        <translation>Kunne ikke registrere et åpent spørsmål</translation>
    </message>
    <message>
        <source>Couldn&apos;t record the answer</source>
        <translation>Kunne ikke registrere svaret</translation>
    </message>
    <message>
        <source>Couldn&apos;t assign the question</source>
        <translation>Kunne ikke tildele spørsmålet</translation>
    </message>
    <message>
        <source>Couldn&apos;t read documents</source>
        <translation>Kunne ikke lese dokumenter</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the page</source>
        <translation>Kunne ikke lese siden</translation>
    </message>
    <message>
        <source>Couldn&apos;t look up the entry type</source>
        <translation>Kunne ikke slå opp oppføringstypen</translation>
    </message>
    <message>
        <source>Couldn&apos;t read the entry</source>
        <translation>Kunne ikke lese oppføringen</translation>
    </message>
    <message>
        <source>Couldn&apos;t search the web</source>
        <translation>Kunne ikke søke på nettet</translation>
    </message>
    <message>
        <source>Couldn&apos;t read a file</source>
        <translation>Kunne ikke lese en fil</translation>
    </message>
    <message>
        <source>A step didn&apos;t work</source>
        <translation>Et steg fungerte ikke</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>your business data</source>
        <translation>forretningsdataene dine</translation>
    </message>
    <message>
        <source>customers and contacts</source>
        <translation>kunder og kontakter</translation>
    </message>
    <message>
        <source>invoices</source>
        <translation>fakturaer</translation>
    </message>
    <message>
        <source>orders</source>
        <translation>ordrer</translation>
    </message>
    <message>
        <source>products</source>
        <translation>produkter</translation>
    </message>
    <message>
        <source>Recorded the answer</source>
        <translation>Registrerte svaret</translation>
    </message>
    <message>
        <source>Unassigned a question</source>
        <translation>Fjernet tildelingen av et spørsmål</translation>
    </message>
    <message>
        <source>Assigned a question to %1</source>
        <translation>Tildelte et spørsmål til %1</translation>
    </message>
    <message>
        <source>Read “%1”</source>
        <translation>Leste «%1»</translation>
    </message>
    <message>
        <source>Switched to %1</source>
        <translation>Byttet til %1</translation>
    </message>
    <message>
        <source>Switched to %1 effort</source>
        <translation>Byttet til innsatsnivået %1</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Samtale</translation>
    </message>
    <message>
        <source>Claude Code couldn&apos;t connect to Wenlo. Check that the Wenlo server is reachable.</source>
        <translation>Claude Code kunne ikke koble til Wenlo. Sjekk at Wenlo-serveren kan nås.</translation>
    </message>
    <message>
        <source>Claude Code ended the conversation.</source>
        <translation>Claude Code avsluttet samtalen.</translation>
    </message>
    <message>
        <source>Couldn&apos;t attach the file: %1</source>
        <translation>Kunne ikke legge ved filen: %1</translation>
    </message>
    <message>
        <source>There is no folder for application data.</source>
        <translation>Det finnes ingen mappe for programdata.</translation>
    </message>
    <message>
        <source>Ask me about it.</source>
        <translation>Spør meg om det.</translation>
    </message>
    <message>
        <source>Let&apos;s figure this out: %1</source>
        <translation>La oss finne ut av dette: %1</translation>
    </message>
    <message>
        <source>What would you change?</source>
        <translation>Hva vil du endre?</translation>
    </message>
    <message>
        <source>Let&apos;s go through this draft together.</source>
        <translation>La oss gå gjennom dette utkastet sammen.</translation>
    </message>
    <message>
        <source>Help me move “%1” forward.</source>
        <translation>Hjelp meg å få «%1» videre.</translation>
    </message>
</context>
</TS>
