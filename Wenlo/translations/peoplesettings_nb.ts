<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>%1 routines waiting to run</source>
        <translation>%1 rutiner venter på å kjøre</translation>
    </message>
    <message>
        <source>%1 · used by this computer</source>
        <translation>%1 · brukes av denne datamaskinen</translation>
    </message>
    <message>
        <source>1 routine waiting to run</source>
        <translation>1 rutine venter på å kjøre</translation>
    </message>
    <message>
        <source>AI tool · %1 · %2</source>
        <translation>KI-verktøy · %1 · %2</translation>
    </message>
    <message>
        <source>Anyone</source>
        <translation>Hvem som helst</translation>
    </message>
    <message>
        <source>Anything using this key stops working right away. This can&apos;t be undone.</source>
        <translation>Alt som bruker denne nøkkelen, slutter å virke med en gang. Dette kan ikke angres.</translation>
    </message>
    <message>
        <source>By</source>
        <comment>who did it</comment>
        <translation>Av</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Everything is recorded. What people keep private, like their conversations, only they see.</source>
        <translation>Alt blir registrert. Det folk holder privat, som samtalene sine, ser bare de selv.</translation>
    </message>
    <message>
        <source>Invite</source>
        <translation>Inviter</translation>
    </message>
    <message>
        <source>Invite someone</source>
        <translation>Inviter noen</translation>
    </message>
    <message>
        <source>Invited</source>
        <translation>Invitert</translation>
    </message>
    <message>
        <source>Invited as %1 · expires %2</source>
        <translation>Invitert som %1 · utløper %2</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Nøkler</translation>
    </message>
    <message>
        <source>Keys and connected AI tools reach Wenlo as the person who made them. Removing someone revokes their keys and signs them out everywhere.</source>
        <translation>Nøkler og tilkoblede KI-verktøy når Wenlo som personen som laget dem. Fjerner du noen, blir nøklene deres tilbakekalt og de logges ut overalt.</translation>
    </message>
    <message>
        <source>Members and keys</source>
        <translation>Medlemmer og nøkler</translation>
    </message>
    <message>
        <source>No keys yet.</source>
        <translation>Ingen nøkler ennå.</translation>
    </message>
    <message>
        <source>Nothing has happened yet.</source>
        <translation>Ingenting har skjedd ennå.</translation>
    </message>
    <message>
        <source>Nothing matches.</source>
        <translation>Ingenting passer.</translation>
    </message>
    <message>
        <source>People</source>
        <translation>Personer</translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation>Fjerne %1?</translation>
    </message>
    <message>
        <source>Remove from workspace…</source>
        <translation>Fjern fra arbeidsområdet …</translation>
    </message>
    <message>
        <source>Revoke</source>
        <translation>Tilbakekall</translation>
    </message>
    <message>
        <source>Revoke %1?</source>
        <translation>Tilbakekalle %1?</translation>
    </message>
    <message>
        <source>Revoke…</source>
        <translation>Tilbakekall …</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Vis</translation>
    </message>
    <message>
        <source>Show older</source>
        <translation>Vis eldre</translation>
    </message>
    <message>
        <source>They join when they sign in to Wenlo with that email address.</source>
        <translation>De blir med når de logger på Wenlo med den e-postadressen.</translation>
    </message>
    <message>
        <source>They lose access to the workspace right away, on every device, and their keys stop working.</source>
        <translation>De mister tilgangen til arbeidsområdet med en gang, på alle enheter, og nøklene deres slutter å virke.</translation>
    </message>
    <message>
        <source>What you&apos;ve done in Wenlo. Your private things stay yours.</source>
        <translation>Det du har gjort i Wenlo. Det private forblir ditt.</translation>
    </message>
    <message>
        <source>Withdraw</source>
        <translation>Trekk tilbake</translation>
    </message>
    <message>
        <source>Workspace setup</source>
        <translation>Oppsett av arbeidsområdet</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>I går</translation>
    </message>
    <message>
        <source>ingrid@company.com</source>
        <comment>An example email address</comment>
        <translation>ingrid@firma.no</translation>
    </message>
    <message>
        <source>never used</source>
        <translation>aldri brukt</translation>
    </message>
    <message>
        <source>used %1</source>
        <translation>brukt %1</translation>
    </message>
</context>
</TS>
