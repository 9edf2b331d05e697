<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Couldn&apos;t sync.</source>
        <translation>Kunne ikke synkronisere.</translation>
    </message>
    <message>
        <source>%1 Failing since %2.</source>
        <translation>%1 Feiler fortsatt, første gang %2.</translation>
    </message>
    <message>
        <source>%1 of %2 %3</source>
        <translation>%1 av %2 %3</translation>
    </message>
    <message>
        <source>%1 %2 so far</source>
        <translation>%1 %2 så langt</translation>
    </message>
    <message>
        <source>less than a minute left</source>
        <translation>mindre enn ett minutt igjen</translation>
    </message>
    <message>
        <source>about %1 min left</source>
        <translation>omtrent %1 min igjen</translation>
    </message>
    <message>
        <source>about %1 hours left</source>
        <translation>omtrent %1 timer igjen</translation>
    </message>
    <message>
        <source>the workspace</source>
        <translation>arbeidsområdet</translation>
    </message>
    <message>
        <source>%1 via %2</source>
        <translation>%1 via %2</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>«%1»</translation>
    </message>
    <message>
        <source>A tool</source>
        <translation>Et verktøy</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 og %2</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Verktøy</translation>
    </message>
    <message>
        <source>once</source>
        <translation>én gang</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1 ganger</translation>
    </message>
    <message>
        <source>%1 synced %2, nothing new</source>
        <translation>%1 synkroniserte %2, ingenting nytt</translation>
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
        <source>%1 synced %2, %3</source>
        <translation>%1 synkroniserte %2, %3</translation>
    </message>
    <message>
        <source>%1 synced %2, %3 (%4)</source>
        <translation>%1 synkroniserte %2, %3 (%4)</translation>
    </message>
    <message>
        <source>Running “%1”</source>
        <translation>Kjører «%1»</translation>
    </message>
    <message>
        <source>Running “%1” on the server</source>
        <translation>Kjører «%1» på serveren</translation>
    </message>
    <message>
        <source>Syncing %1</source>
        <translation>Synkroniserer %1</translation>
    </message>
    <message>
        <source>Wenlo is replying</source>
        <translation>Wenlo svarer</translation>
    </message>
    <message>
        <source>created</source>
        <translation>opprettet</translation>
    </message>
    <message>
        <source>created an entry</source>
        <translation>opprettet en oppføring</translation>
    </message>
    <message>
        <source>changed the details of</source>
        <translation>endret detaljene i</translation>
    </message>
    <message>
        <source>changed the details of an entry</source>
        <translation>endret detaljene i en oppføring</translation>
    </message>
    <message>
        <source>changed the kind of</source>
        <translation>endret typen til</translation>
    </message>
    <message>
        <source>changed the kind of an entry</source>
        <translation>endret typen til en oppføring</translation>
    </message>
    <message>
        <source>marked as up to date</source>
        <translation>merket som oppdatert</translation>
    </message>
    <message>
        <source>marked an entry as up to date</source>
        <translation>merket en oppføring som oppdatert</translation>
    </message>
    <message>
        <source>proposed a new version of</source>
        <translation>foreslo en ny versjon av</translation>
    </message>
    <message>
        <source>proposed a new version of an entry</source>
        <translation>foreslo en ny versjon av en oppføring</translation>
    </message>
    <message>
        <source>approved a new version of</source>
        <translation>godkjente en ny versjon av</translation>
    </message>
    <message>
        <source>approved a new version of an entry</source>
        <translation>godkjente en ny versjon av en oppføring</translation>
    </message>
    <message>
        <source>turned down a new version of</source>
        <translation>avslo en ny versjon av</translation>
    </message>
    <message>
        <source>turned down a new version of an entry</source>
        <translation>avslo en ny versjon av en oppføring</translation>
    </message>
    <message>
        <source>drafted</source>
        <translation>skrev utkast til</translation>
    </message>
    <message>
        <source>proposed a draft</source>
        <translation>foreslo et utkast</translation>
    </message>
    <message>
        <source>accepted the draft</source>
        <translation>godtok utkastet</translation>
    </message>
    <message>
        <source>accepted a draft</source>
        <translation>godtok et utkast</translation>
    </message>
    <message>
        <source>dismissed the draft</source>
        <translation>avviste utkastet</translation>
    </message>
    <message>
        <source>dismissed a draft</source>
        <translation>avviste et utkast</translation>
    </message>
    <message>
        <source>replaced the draft</source>
        <translation>erstattet utkastet</translation>
    </message>
    <message>
        <source>replaced a draft</source>
        <translation>erstattet et utkast</translation>
    </message>
    <message>
        <source>asked</source>
        <translation>spurte</translation>
    </message>
    <message>
        <source>asked a question</source>
        <translation>stilte et spørsmål</translation>
    </message>
    <message>
        <source>updated the question</source>
        <translation>oppdaterte spørsmålet</translation>
    </message>
    <message>
        <source>updated a question</source>
        <translation>oppdaterte et spørsmål</translation>
    </message>
    <message>
        <source>started the conversation</source>
        <translation>startet samtalen</translation>
    </message>
    <message>
        <source>started a conversation</source>
        <translation>startet en samtale</translation>
    </message>
    <message>
        <source>deleted a conversation</source>
        <translation>slettet en samtale</translation>
    </message>
    <message>
        <source>went through</source>
        <translation>gikk gjennom</translation>
    </message>
    <message>
        <source>went through a document</source>
        <translation>gikk gjennom et dokument</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>koblet til</translation>
    </message>
    <message>
        <source>connected a tool</source>
        <translation>koblet til et verktøy</translation>
    </message>
    <message>
        <source>changed the settings for</source>
        <translation>endret innstillingene for</translation>
    </message>
    <message>
        <source>changed a tool&apos;s settings</source>
        <translation>endret innstillingene for et verktøy</translation>
    </message>
    <message>
        <source>disconnected</source>
        <translation>koblet fra</translation>
    </message>
    <message>
        <source>disconnected a tool</source>
        <translation>koblet fra et verktøy</translation>
    </message>
    <message>
        <source>signed in to</source>
        <translation>logget inn på</translation>
    </message>
    <message>
        <source>signed in to a tool</source>
        <translation>logget inn på et verktøy</translation>
    </message>
    <message>
        <source>updated the sign-in for</source>
        <translation>oppdaterte innloggingen for</translation>
    </message>
    <message>
        <source>updated a tool&apos;s sign-in</source>
        <translation>oppdaterte innloggingen for et verktøy</translation>
    </message>
    <message>
        <source>synced</source>
        <translation>synkroniserte</translation>
    </message>
    <message>
        <source>synced a tool</source>
        <translation>synkroniserte et verktøy</translation>
    </message>
    <message>
        <source>couldn&apos;t sync</source>
        <translation>kunne ikke synkronisere</translation>
    </message>
    <message>
        <source>couldn&apos;t sync a tool</source>
        <translation>kunne ikke synkronisere et verktøy</translation>
    </message>
    <message>
        <source>asked to sync</source>
        <translation>ba om synkronisering av</translation>
    </message>
    <message>
        <source>asked a tool to sync</source>
        <translation>ba et verktøy om å synkronisere</translation>
    </message>
    <message>
        <source>changed what Wenlo takes from</source>
        <translation>endret hva Wenlo henter fra</translation>
    </message>
    <message>
        <source>changed what Wenlo takes from a tool</source>
        <translation>endret hva Wenlo henter fra et verktøy</translation>
    </message>
    <message>
        <source>sent records to</source>
        <translation>sendte poster til</translation>
    </message>
    <message>
        <source>sent records to a tool</source>
        <translation>sendte poster til et verktøy</translation>
    </message>
    <message>
        <source>saved an email draft</source>
        <translation>lagret et e-postutkast</translation>
    </message>
    <message>
        <source>updated an email draft</source>
        <translation>oppdaterte et e-postutkast</translation>
    </message>
    <message>
        <source>made the key</source>
        <translation>laget nøkkelen</translation>
    </message>
    <message>
        <source>made a key</source>
        <translation>laget en nøkkel</translation>
    </message>
    <message>
        <source>revoked the key</source>
        <translation>trakk tilbake nøkkelen</translation>
    </message>
    <message>
        <source>revoked a key</source>
        <translation>trakk tilbake en nøkkel</translation>
    </message>
    <message>
        <source>signed in on</source>
        <translation>logget inn på</translation>
    </message>
    <message>
        <source>signed in</source>
        <translation>logget inn</translation>
    </message>
    <message>
        <source>signed out on</source>
        <translation>logget ut på</translation>
    </message>
    <message>
        <source>signed out</source>
        <translation>logget ut</translation>
    </message>
    <message>
        <source>switched workspace on</source>
        <translation>byttet arbeidsområde på</translation>
    </message>
    <message>
        <source>switched workspace</source>
        <translation>byttet arbeidsområde</translation>
    </message>
    <message>
        <source>invited</source>
        <translation>inviterte</translation>
    </message>
    <message>
        <source>invited someone</source>
        <translation>inviterte noen</translation>
    </message>
    <message>
        <source>withdrew the invitation for</source>
        <translation>trakk tilbake invitasjonen til</translation>
    </message>
    <message>
        <source>withdrew an invitation</source>
        <translation>trakk tilbake en invitasjon</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>fjernet</translation>
    </message>
    <message>
        <source>removed a member</source>
        <translation>fjernet et medlem</translation>
    </message>
    <message>
        <source>let routines run on the server</source>
        <translation>lot rutiner kjøre på serveren</translation>
    </message>
    <message>
        <source>stopped routines running on the server</source>
        <translation>stoppet rutinekjøring på serveren</translation>
    </message>
    <message>
        <source>created the workspace</source>
        <translation>opprettet arbeidsområdet</translation>
    </message>
    <message>
        <source>changed the workspace settings</source>
        <translation>endret innstillingene for arbeidsområdet</translation>
    </message>
    <message>
        <source>changed the workspace&apos;s AI keys</source>
        <translation>endret AI-nøklene til arbeidsområdet</translation>
    </message>
    <message>
        <source>removed one of the workspace&apos;s AI keys</source>
        <translation>fjernet en av AI-nøklene til arbeidsområdet</translation>
    </message>
    <message>
        <source>merged</source>
        <translation>slo sammen</translation>
    </message>
    <message>
        <source>merged two records</source>
        <translation>slo sammen to poster</translation>
    </message>
    <message>
        <source>undid the merge of</source>
        <translation>angret sammenslåingen av</translation>
    </message>
    <message>
        <source>undid a merge</source>
        <translation>angret en sammenslåing</translation>
    </message>
    <message>
        <source>split</source>
        <translation>delte opp</translation>
    </message>
    <message>
        <source>split a record</source>
        <translation>delte opp en post</translation>
    </message>
    <message>
        <source>linked two records</source>
        <translation>koblet sammen to poster</translation>
    </message>
    <message>
        <source>ended a link between records</source>
        <translation>avsluttet en kobling mellom poster</translation>
    </message>
    <message>
        <source>linked a record to</source>
        <translation>koblet en post til</translation>
    </message>
    <message>
        <source>linked a record to an entry</source>
        <translation>koblet en post til en oppføring</translation>
    </message>
    <message>
        <source>unlinked a record from</source>
        <translation>fjernet koblingen mellom en post og</translation>
    </message>
    <message>
        <source>unlinked a record from an entry</source>
        <translation>fjernet koblingen mellom en post og en oppføring</translation>
    </message>
    <message>
        <source>turned down a suggested link</source>
        <translation>avslo en foreslått kobling</translation>
    </message>
    <message>
        <source>proposed an action</source>
        <translation>foreslo en handling</translation>
    </message>
    <message>
        <source>carried out an action</source>
        <translation>utførte en handling</translation>
    </message>
    <message>
        <source>dismissed an action</source>
        <translation>avviste en handling</translation>
    </message>
    <message>
        <source>couldn&apos;t carry out an action</source>
        <translation>kunne ikke utføre en handling</translation>
    </message>
    <message>
        <source>queued the routine</source>
        <translation>satte i kø rutinen</translation>
    </message>
    <message>
        <source>queued a routine</source>
        <translation>satte en rutine i kø</translation>
    </message>
    <message>
        <source>started the routine</source>
        <translation>startet rutinen</translation>
    </message>
    <message>
        <source>started a routine</source>
        <translation>startet en rutine</translation>
    </message>
    <message>
        <source>finished the routine</source>
        <translation>fullførte rutinen</translation>
    </message>
    <message>
        <source>finished a routine</source>
        <translation>fullførte en rutine</translation>
    </message>
    <message>
        <source>an entry</source>
        <translation>en oppføring</translation>
    </message>
    <message>
        <source>a draft</source>
        <translation>et utkast</translation>
    </message>
    <message>
        <source>a question</source>
        <translation>et spørsmål</translation>
    </message>
    <message>
        <source>a tool</source>
        <translation>et verktøy</translation>
    </message>
    <message>
        <source>a conversation</source>
        <translation>en samtale</translation>
    </message>
    <message>
        <source>a document</source>
        <translation>et dokument</translation>
    </message>
    <message>
        <source>a record</source>
        <translation>en post</translation>
    </message>
    <message>
        <source>an invitation</source>
        <translation>en invitasjon</translation>
    </message>
    <message>
        <source>a member</source>
        <translation>et medlem</translation>
    </message>
    <message>
        <source>a key</source>
        <translation>en nøkkel</translation>
    </message>
    <message>
        <source>a routine</source>
        <translation>en rutine</translation>
    </message>
    <message>
        <source>a link</source>
        <translation>en kobling</translation>
    </message>
</context>
</TS>
