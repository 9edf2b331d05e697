<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>isn&apos;t a JSON object</source>
        <translation>er ikke et JSON-objekt</translation>
    </message>
    <message>
        <source>type must be one of %1</source>
        <translation>type må være én av %1</translation>
    </message>
    <message>
        <source>needs a title</source>
        <translation>mangler tittel</translation>
    </message>
    <message>
        <source>metric_id isn&apos;t an id</source>
        <translation>metric_id er ikke en id</translation>
    </message>
    <message>
        <source>give metric_id or definition, one of them</source>
        <translation>oppgi enten metric_id eller definition, én av dem</translation>
    </message>
    <message>
        <source>a %1 chart needs group_by</source>
        <translation>et %1-diagram trenger group_by</translation>
    </message>
    <message>
        <source>a number has no group_by</source>
        <translation>et tall har ingen group_by</translation>
    </message>
    <message>
        <source>grain must be day, week, month, quarter or year</source>
        <translation>grain må være day, week, month, quarter eller year</translation>
    </message>
</context>
</TS>
