<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>Type health</source>
        <translation>Typehelse</translation>
    </message>
    <message>
        <source>How complete and current one type of entry is</source>
        <translation>Hvor fullstendig og oppdatert én type oppføring er</translation>
    </message>
    <message>
        <source>Where we&apos;re lacking</source>
        <translation>Der vi mangler noe</translation>
    </message>
    <message>
        <source>Where it comes from</source>
        <translation>Hvor det kommer fra</translation>
    </message>
    <message>
        <source>What we know</source>
        <translation>Det vi vet</translation>
    </message>
</context>
</TS>
