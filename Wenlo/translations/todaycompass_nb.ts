<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>Wenlo does them by itself once something can carry them out: this computer while Wenlo is open, or an API key, even when your computer is closed.</source>
        <translation>Wenlo gjør dem selv så snart noe kan utføre dem: denne datamaskinen mens Wenlo er åpen, eller en API-nøkkel, selv når datamaskinen din er lukket.</translation>
    </message>
    <message>
        <source>Run them on this computer</source>
        <translation>Kjør dem på denne datamaskinen</translation>
    </message>
    <message>
        <source>While Wenlo is open, your Claude Code carries out your routines</source>
        <translation>Mens Wenlo er åpen, utfører Claude Code rutinene dine</translation>
    </message>
    <message>
        <source>Use an API key…</source>
        <translation>Bruk en API-nøkkel …</translation>
    </message>
    <message>
        <source>Your routine isn't running</source>
        <translation>Rutinen din kjører ikke</translation>
    </message>
    <message>
        <source>Your %1 routines aren't running</source>
        <translation>De %1 rutinene dine kjører ikke</translation>
    </message>
    <message>
        <source>Due %1</source>
        <translation>Frist %1</translation>
    </message>
    <message>
        <source>Open initiative</source>
        <translation>Åpne initiativet</translation>
    </message>
    <message>
        <source>Next step · behind schedule</source>
        <translation>Neste steg · på etterskudd</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>Neste steg</translation>
    </message>
    <message>
        <source>Finish your mission</source>
        <translation>Gjør ferdig formålet ditt</translation>
    </message>
    <message>
        <source>Put your mission into words</source>
        <translation>Sett ord på formålet ditt</translation>
    </message>
    <message>
        <source>Finish your vision</source>
        <translation>Gjør ferdig visjonen din</translation>
    </message>
    <message>
        <source>Describe where you're headed</source>
        <translation>Beskriv hvor dere skal</translation>
    </message>
    <message>
        <source>Set up your policies and playbooks</source>
        <translation>Sett opp retningslinjer og arbeidsrutiner</translation>
    </message>
    <message>
        <source>Choose what to do next</source>
        <translation>Velg hva dere skal gjøre nå</translation>
    </message>
    <message>
        <source>Why does your company exist? Everything Wenlo suggests is measured against it, so it comes first. A short conversation is enough.</source>
        <translation>Hvorfor finnes bedriften din? Alt Wenlo foreslår, måles mot dette, så det kommer først. En kort samtale er nok.</translation>
    </message>
    <message>
        <source>What does it look like when you succeed, and by when? Wenlo uses it to choose what moves you forward most.</source>
        <translation>Hvordan ser det ut når dere lykkes, og innen når? Wenlo bruker det til å velge det som tar dere mest fremover.</translation>
    </message>
    <message>
        <source>You have policies but no playbooks yet.</source>
        <translation>Dere har retningslinjer, men ingen arbeidsrutiner ennå.</translation>
    </message>
    <message>
        <source>You have playbooks but no policies yet.</source>
        <translation>Dere har arbeidsrutiner, men ingen retningslinjer ennå.</translation>
    </message>
    <message>
        <source>You don't have any yet.</source>
        <translation>Dere har ingen ennå.</translation>
    </message>
    <message>
        <source>Wenlo works out the rules and procedures a company that sells what you sell needs, and writes them with you, one at a time.</source>
        <translation>Wenlo finner ut hvilke regler og prosedyrer en bedrift som selger det dere selger, trenger, og skriver dem sammen med deg, én om gangen.</translation>
    </message>
    <message>
        <source>This was due %1. Wenlo can check where it stands and what would get it moving again.</source>
        <translation>Fristen var %1. Wenlo kan sjekke hvor det står, og hva som kan få det i gang igjen.</translation>
    </message>
    <message>
        <source>Wenlo suggests two or three things that would move you towards your vision most, each with how you'll know it worked.</source>
        <translation>Wenlo foreslår to eller tre ting som tar dere nærmest visjonen, hver med hvordan dere vet at det virket.</translation>
    </message>
    <message>
        <source>See what we need</source>
        <translation>Se hva vi trenger</translation>
    </message>
    <message>
        <source>Get it moving</source>
        <translation>Få det i gang</translation>
    </message>
    <message>
        <source>Plan the next step</source>
        <translation>Planlegg neste steg</translation>
    </message>
    <message>
        <source>Plan the first step</source>
        <translation>Planlegg første steg</translation>
    </message>
    <message>
        <source>Opens a conversation with Wenlo</source>
        <translation>Åpner en samtale med Wenlo</translation>
    </message>
    <message>
        <source>Starts a new conversation. Your current one is saved in History.</source>
        <translation>Starter en ny samtale. Den du har nå, lagres i Historikk.</translation>
    </message>
    <message>
        <source>Open our mission</source>
        <translation>Åpne formålet vårt</translation>
    </message>
    <message>
        <source>Open our vision</source>
        <translation>Åpne visjonen vår</translation>
    </message>
    <message>
        <source>Our mission: %1</source>
        <translation>Formålet vårt: %1</translation>
    </message>
    <message>
        <source>Our mission</source>
        <translation>Formålet vårt</translation>
    </message>
    <message>
        <source>Where we're headed · %1</source>
        <translation>Hvor vi skal · %1</translation>
    </message>
    <message>
        <source>Where we're headed</source>
        <translation>Hvor vi skal</translation>
    </message>
</context>
</TS>
