<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>A newer draft replaced this one and includes its changes.</source>
        <translation>Et nyere utkast erstattet dette og tar med endringene.</translation>
    </message>
    <message>
        <source>A source it cites changed after the draft was made. Check the source before accepting.</source>
        <translation>En kilde det viser til, endret seg etter at utkastet ble laget. Sjekk kilden før du godtar.</translation>
    </message>
    <message>
        <source>Accept it (⌘↩)</source>
        <translation>Godta det (⌘↩)</translation>
    </message>
    <message>
        <source>Accept the draft as it is now (⌘↩)</source>
        <translation>Godta utkastet slik det er nå (⌘↩)</translation>
    </message>
    <message>
        <source>Accept with your edits</source>
        <translation>Godta med endringene dine</translation>
    </message>
    <message>
        <source>Accepting it saves your edits. Markdown works: # headings, - lists, **bold**.</source>
        <translation>Når du godtar, lagres endringene dine. Markdown virker: # overskrifter, - lister, **fet**.</translation>
    </message>
    <message>
        <source>Back to the conversation about this draft</source>
        <translation>Tilbake til samtalen om dette utkastet</translation>
    </message>
    <message>
        <source>Back to the draft</source>
        <translation>Tilbake til utkastet</translation>
    </message>
    <message>
        <source>Both changed %1. The latest stays unless you choose the draft&apos;s.</source>
        <translation>Begge endret %1. Det nyeste blir stående med mindre du velger utkastets.</translation>
    </message>
    <message>
        <source>Both changed %1. The latest stays unless you edit the draft and choose the draft&apos;s.</source>
        <translation>Begge endret %1. Det nyeste blir stående med mindre du redigerer utkastet og velger utkastets.</translation>
    </message>
    <message>
        <source>Change the draft in place before accepting it</source>
        <translation>Endre utkastet der det står før du godtar det</translation>
    </message>
    <message>
        <source>Changed in both</source>
        <translation>Endret i begge</translation>
    </message>
    <message>
        <source>Changed while it waited</source>
        <translation>Endret mens det ventet</translation>
    </message>
    <message>
        <source>Changes to this %1</source>
        <translation>Endringer i denne: %1</translation>
    </message>
    <message>
        <source>Check the numbers</source>
        <translation>Sjekk tallene</translation>
    </message>
    <message>
        <source>Choose what to keep</source>
        <translation>Velg hva som skal beholdes</translation>
    </message>
    <message>
        <source>Couldn&apos;t load draft</source>
        <translation>Kunne ikke laste utkastet</translation>
    </message>
    <message>
        <source>Discard edits</source>
        <translation>Forkast endringene</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Avvis</translation>
    </message>
    <message>
        <source>Fine-tune it with Wenlo: say what you&apos;d like different, and Wenlo updates the draft</source>
        <translation>Finjuster det med Wenlo: si hva du vil ha annerledes, så oppdaterer Wenlo utkastet</translation>
    </message>
    <message>
        <source>Keep the latest</source>
        <translation>Behold det nyeste</translation>
    </message>
    <message>
        <source>Latest</source>
        <translation>Nyeste</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Ikke satt</translation>
    </message>
    <message>
        <source>Only you can see this draft: it comes from your own mail or Drive. Accepting it shares the entry.</source>
        <translation>Bare du kan se dette utkastet: det kommer fra din egen e-post eller Drive. Godtar du det, deles oppføringen.</translation>
    </message>
    <message>
        <source>Open entry</source>
        <translation>Åpne oppføringen</translation>
    </message>
    <message>
        <source>Open newer draft</source>
        <translation>Åpne det nyere utkastet</translation>
    </message>
    <message>
        <source>Read or edit the draft</source>
        <translation>Les eller rediger utkastet</translation>
    </message>
    <message>
        <source>Renames “%1”</source>
        <translation>Gir nytt navn til «%1»</translation>
    </message>
    <message>
        <source>Someone added this %1 while the draft waited. Accepting it updates that entry instead of adding a second one.</source>
        <translation>Noen la til denne oppføringen (%1) mens utkastet ventet. Godtar du det, oppdateres den i stedet for at det legges til en til.</translation>
    </message>
    <message>
        <source>Talk it through</source>
        <translation>Snakk det gjennom</translation>
    </message>
    <message>
        <source>Tell Wenlo what to change…</source>
        <translation>Si til Wenlo hva som skal endres …</translation>
    </message>
    <message>
        <source>This %1 changed after the draft was made. Accepting it adds the draft&apos;s changes to the latest version.</source>
        <translation>Denne oppføringen (%1) endret seg etter at utkastet ble laget. Godtar du det, legges utkastets endringer til den nyeste versjonen.</translation>
    </message>
    <message>
        <source>This draft</source>
        <translation>Dette utkastet</translation>
    </message>
    <message>
        <source>Use the draft&apos;s</source>
        <translation>Bruk utkastets</translation>
    </message>
    <message>
        <source>Why Wenlo suggests this</source>
        <translation>Hvorfor Wenlo foreslår dette</translation>
    </message>
    <message>
        <source>You&apos;re editing the draft.</source>
        <translation>Du redigerer utkastet.</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>«%1»</translation>
    </message>
</context>
</TS>
