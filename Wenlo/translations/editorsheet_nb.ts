<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>Accept</source>
        <translation>Godta</translation>
    </message>
    <message>
        <source>Adjust anything that&apos;s off, then accept.</source>
        <translation>Rett opp det som ikke stemmer, og godta deretter.</translation>
    </message>
    <message>
        <source>An admin will review your changes before they&apos;re published.</source>
        <translation>En administrator går gjennom endringene dine før de publiseres.</translation>
    </message>
    <message>
        <source>Change note</source>
        <translation>Endringsnotat</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Innhold</translation>
    </message>
    <message>
        <source>Couldn&apos;t open entry</source>
        <translation>Kunne ikke åpne oppføringen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Forkast</translation>
    </message>
    <message>
        <source>Discard your changes?</source>
        <translation>Vil du forkaste endringene?</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <translation>Rediger %1</translation>
    </message>
    <message>
        <source>It&apos;s published when you save.</source>
        <translation>Den publiseres når du lagrer.</translation>
    </message>
    <message>
        <source>Keep editing</source>
        <translation>Fortsett å redigere</translation>
    </message>
    <message>
        <source>Name this entry</source>
        <translation>Gi oppføringen et navn</translation>
    </message>
    <message>
        <source>Only admins can change who can see an entry.</source>
        <translation>Bare administratorer kan endre hvem som kan se en oppføring.</translation>
    </message>
    <message>
        <source>Publish</source>
        <translation>Publiser</translation>
    </message>
    <message>
        <source>Renaming needs an admin, because it changes what agents see.</source>
        <translation>Å gi nytt navn krever en administrator, fordi det endrer hva agentene ser.</translation>
    </message>
    <message>
        <source>Review draft</source>
        <translation>Gå gjennom utkast</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Lagre</translation>
    </message>
    <message>
        <source>Save a new version and leave it waiting in Review</source>
        <translation>Lagre en ny versjon og la den vente i Gjennomgang</translation>
    </message>
    <message>
        <source>Saving creates a new version: publish it, or send it for review.</source>
        <translation>Lagring lager en ny versjon: publiser den, eller send den til gjennomgang.</translation>
    </message>
    <message>
        <source>Send for review</source>
        <translation>Send til gjennomgang</translation>
    </message>
    <message>
        <source>Submit for review</source>
        <translation>Send inn til gjennomgang</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Tittel</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Visibility</source>
        <translation>Synlighet</translation>
    </message>
    <message>
        <source>What changed, and why? (optional)</source>
        <translation>Hva er endret, og hvorfor? (valgfritt)</translation>
    </message>
    <message>
        <source>What you wrote is under Show Details, to copy.</source>
        <translation>Det du skrev, står under Vis detaljer, så du kan kopiere det.</translation>
    </message>
    <message>
        <source>What you wrote in this sheet isn&apos;t saved.</source>
        <translation>Det du har skrevet her, er ikke lagret.</translation>
    </message>
</context>
</TS>
