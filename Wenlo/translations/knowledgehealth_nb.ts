<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>of the essentials covered</source>
        <translation>av det viktigste dekket</translation>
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
        <source>%1 out of date</source>
        <translation>%1 utdaterte</translation>
    </message>
    <message>
        <source>Not edited or marked still accurate for %1 days</source>
        <translation>Ikke redigert eller markert som fortsatt riktig på %1 dager</translation>
    </message>
    <message>
        <source>1 open question</source>
        <translation>1 åpent spørsmål</translation>
    </message>
    <message>
        <source>%1 open questions</source>
        <translation>%1 åpne spørsmål</translation>
    </message>
</context>
</TS>
