<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source> </source>
        <translation> </translation>
    </message>
    <message>
        <source> · </source>
        <translation> · </translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1, %2 %3</source>
        <translation>%1, %2 %3</translation>
    </message>
    <message>
        <source>%1, the last %2</source>
        <translation>%1, den siste %2</translation>
    </message>
    <message>
        <source>An admin decides this.</source>
        <translation>En administrator avgjør dette.</translation>
    </message>
    <message>
        <source>Are these one %1?</source>
        <translation>Er disse én %1?</translation>
    </message>
    <message>
        <source>Choose another suggestion to review it.</source>
        <translation>Velg et annet forslag for å se på det.</translation>
    </message>
    <message>
        <source>Combine %1</source>
        <translation>Slå sammen %1</translation>
    </message>
    <message>
        <source>Combine %1 matches</source>
        <translation>Slå sammen %1 treff</translation>
    </message>
    <message>
        <source>Combine 1 match</source>
        <translation>Slå sammen 1 treff</translation>
    </message>
    <message>
        <source>Combine all %1</source>
        <translation>Slå sammen alle %1</translation>
    </message>
    <message>
        <source>Decided</source>
        <translation>Avgjort</translation>
    </message>
    <message>
        <source>Each has the same name and shares a phone number, email or website. Combining keeps every system's record, and you can separate them again later. Untick any you'd rather look at on its own; they stay in the list.</source>
        <translation>Hver har samme navn og deler et telefonnummer, en e-postadresse eller et nettsted. Sammenslåing beholder oppføringen fra hvert system, og du kan skille dem igjen senere. Fjern haken ved dem du heller vil se på hver for seg; de blir stående i listen.</translation>
    </message>
    <message>
        <source>None are the same</source>
        <translation>Ingen er det samme</translation>
    </message>
    <message>
        <source>Not the same</source>
        <translation>Ikke det samme</translation>
    </message>
    <message>
        <source>Same thing?</source>
        <translation>Samme ting?</translation>
    </message>
    <message>
        <source>Same, combine them</source>
        <translation>Samme, slå dem sammen</translation>
    </message>
    <message>
        <source>Sure matches</source>
        <translation>Sikre treff</translation>
    </message>
    <message>
        <source>These look certain</source>
        <translation>Disse ser sikre ut</translation>
    </message>
    <message>
        <source>Untick any that aren't the same as the rest. Combining keeps every system's record, and you can separate them again later. Those you untick stay as they are, and Wenlo won't ask about them with these again.</source>
        <translation>Fjern haken ved dem som ikke er det samme som resten. Sammenslåing beholder oppføringen fra hvert system, og du kan skille dem igjen senere. De du fjerner haken ved, forblir som de er, og Wenlo spør ikke om dem sammen med disse igjen.</translation>
    </message>
    <message>
        <source>Why Wenlo asks</source>
        <translation>Hvorfor Wenlo spør</translation>
    </message>
    <message>
        <source>records</source>
        <translation>oppføringer</translation>
    </message>
    <message>
        <source>thing</source>
        <translation>ting</translation>
    </message>
</context>
</TS>
