<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>%1 %2 · updated %3</source>
        <translation>%1 %2 · oppdatert %3</translation>
    </message>
    <message>
        <source>%1's record (%2 %3) becomes its own entry. Wenlo won't suggest joining them again.</source>
        <translation>Posten fra %1 (%2 %3) blir en egen oppføring. Wenlo vil ikke foreslå å slå dem sammen igjen.</translation>
    </message>
    <message>
        <source>Add what we know</source>
        <translation>Legg til det vi vet</translation>
    </message>
    <message>
        <source>Couldn't load</source>
        <translation>Kunne ikke laste inn</translation>
    </message>
    <message>
        <source>Deleted in %1</source>
        <translation>Slettet i %1</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Detaljer</translation>
    </message>
    <message>
        <source>In your systems</source>
        <translation>I systemene deres</translation>
    </message>
    <message>
        <source>Known to %1</source>
        <translation>Kjent i %1</translation>
    </message>
    <message>
        <source>Let Wenlo draft it</source>
        <translation>La Wenlo lage et utkast</translation>
    </message>
    <message>
        <source>Make separate</source>
        <translation>Gjør separat</translation>
    </message>
    <message>
        <source>Make separate…</source>
        <translation>Gjør separat …</translation>
    </message>
    <message>
        <source>Nothing yet beyond what your tools record. Add what your team knows about it, like how you work together or anything agreed.</source>
        <translation>Ingenting ennå utover det verktøyene deres registrerer. Legg til det teamet vet, som hvordan dere samarbeider eller noe som er avtalt.</translation>
    </message>
    <message>
        <source>Related</source>
        <translation>Relatert</translation>
    </message>
    <message>
        <source>Separate the record from %1?</source>
        <translation>Skille ut posten fra %1?</translation>
    </message>
    <message>
        <source>Show it</source>
        <translation>Vis den</translation>
    </message>
    <message>
        <source>This record isn't the same thing</source>
        <translation>Denne posten er ikke det samme</translation>
    </message>
    <message>
        <source>This was merged into another entry.</source>
        <translation>Denne ble slått sammen med en annen oppføring.</translation>
    </message>
    <message>
        <source>What %1 says</source>
        <translation>Hva %1 sier</translation>
    </message>
    <message>
        <source>Your team's knowledge about it, kept beside what the tools say. The tools' data stays as it is.</source>
        <translation>Teamets kunnskap om dette, holdt ved siden av det verktøyene sier. Verktøyenes data forblir som de er.</translation>
    </message>
    <message>
        <source>added in Wenlo</source>
        <translation>lagt til i Wenlo</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>fra %1</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>til %1</translation>
    </message>
</context>
</TS>
