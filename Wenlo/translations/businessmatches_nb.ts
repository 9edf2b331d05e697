<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>thing</source>
        <translation>ting</translation>
    </message>
    <message>
        <source>Are these the same %1?</source>
        <translation>Er dette samme %1?</translation>
    </message>
    <message>
        <source>Decided</source>
        <translation>Avgjort</translation>
    </message>
    <message>
        <source>Choose another suggestion to review it.</source>
        <translation>Velg et annet forslag for å se på det.</translation>
    </message>
    <message>
        <source>Same thing?</source>
        <translation>Samme ting?</translation>
    </message>
    <message>
        <source>New relation</source>
        <translation>Ny relasjon</translation>
    </message>
    <message>
        <source>Why Wenlo asks</source>
        <translation>Hvorfor Wenlo spør</translation>
    </message>
    <message>
        <source>An admin decides this.</source>
        <translation>En administrator avgjør dette.</translation>
    </message>
    <message>
        <source>Not the same</source>
        <translation>Ikke det samme</translation>
    </message>
    <message>
        <source>Same, combine them</source>
        <translation>Samme, slå dem sammen</translation>
    </message>
    <message>
        <source>Combining keeps every system&apos;s record; you can separate them again later. Wenlo won&apos;t ask about the same pair twice.</source>
        <translation>Sammenslåing beholder posten fra hvert system; du kan skille dem igjen senere. Wenlo spør ikke om det samme paret to ganger.</translation>
    </message>
    <message>
        <source>Nothing changes in your tools, and you can end it later. Wenlo won&apos;t suggest the same pair again.</source>
        <translation>Ingenting endres i verktøyene dine, og du kan avslutte det senere. Wenlo foreslår ikke det samme paret igjen.</translation>
    </message>
    <message>
        <source>1 sure match</source>
        <translation>1 sikkert treff</translation>
    </message>
    <message>
        <source>%1 sure matches</source>
        <translation>%1 sikre treff</translation>
    </message>
    <message>
        <source>Same %1?</source>
        <translation>Samme %1?</translation>
    </message>
    <message>
        <source>%1 that may be one %2</source>
        <translation>%1 som kan være samme %2</translation>
    </message>
    <message>
        <source>Same name, and the same phone, email or website</source>
        <translation>Samme navn, og samme telefon, e-post eller nettsted</translation>
    </message>
    <message>
        <source>relates to</source>
        <translation>henger sammen med</translation>
    </message>
    <message>
        <source>is made from</source>
        <translation>er laget av</translation>
    </message>
    <message>
        <source>is made with</source>
        <translation>er laget med</translation>
    </message>
    <message>
        <source>is made of</source>
        <translation>består av</translation>
    </message>
    <message>
        <source>works at</source>
        <translation>jobber i</translation>
    </message>
    <message>
        <source>is part of</source>
        <translation>er en del av</translation>
    </message>
    <message>
        <source>is a variant of</source>
        <translation>er en variant av</translation>
    </message>
    <message>
        <source>Is %1 made of the %2 %3?</source>
        <translation>Består %1 av %2 %3?</translation>
    </message>
    <message>
        <source>Is %1 made with %2?</source>
        <translation>Er %1 laget med %2?</translation>
    </message>
    <message>
        <source>Is %1 made from %2?</source>
        <translation>Er %1 laget av %2?</translation>
    </message>
    <message>
        <source>Wenlo then knows %1 is made of this %2, whichever lot of it, so what %1 sells can be traced back to its lots and the runs that used them.</source>
        <translation>Da vet Wenlo at %1 består av denne %2, uansett parti, så det %1 selger kan spores tilbake til partiene og kjøringene som brukte dem.</translation>
    </message>
    <message>
        <source>Wenlo then knows %1 is made with this recipe, so what %1 sells can be traced back to the runs that followed it and what they used.</source>
        <translation>Da vet Wenlo at %1 er laget med denne oppskriften, så det %1 selger kan spores tilbake til kjøringene som fulgte den og det de brukte.</translation>
    </message>
    <message>
        <source>Wenlo then knows %1 is put together from %2.</source>
        <translation>Da vet Wenlo at %1 er satt sammen av %2.</translation>
    </message>
    <message>
        <source>Wenlo then knows that %1 %2 %3.</source>
        <translation>Da vet Wenlo at %1 %2 %3.</translation>
    </message>
    <message>
        <source>Not made of it</source>
        <translation>Består ikke av den</translation>
    </message>
    <message>
        <source>Yes, made of it</source>
        <translation>Ja, består av den</translation>
    </message>
    <message>
        <source>Not made with it</source>
        <translation>Ikke laget med den</translation>
    </message>
    <message>
        <source>Yes, made with it</source>
        <translation>Ja, laget med den</translation>
    </message>
    <message>
        <source>Not made from it</source>
        <translation>Ikke laget av den</translation>
    </message>
    <message>
        <source>Yes, made from it</source>
        <translation>Ja, laget av den</translation>
    </message>
    <message>
        <source>Add relation</source>
        <translation>Legg til relasjon</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Mengde</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Fra</translation>
    </message>
    <message>
        <source>Until</source>
        <translation>Til</translation>
    </message>
</context>
</TS>
