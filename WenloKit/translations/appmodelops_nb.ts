<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Only admins and owners can rename a shared entry. Keep the old title, or ask one of them.</source>
        <translation>Bare administratorer og eiere kan gi en delt oppføring nytt navn. Behold den gamle tittelen, eller spør en av dem.</translation>
    </message>
    <message>
        <source>A new title takes effect at once and can't wait for review. Publish the change, or keep the old title.</source>
        <translation>En ny tittel gjelder med én gang og kan ikke vente på gjennomgang. Publiser endringen, eller behold den gamle tittelen.</translation>
    </message>
    <message>
        <source>That entry isn't available. It may have been archived, or you may not have access to it.</source>
        <translation>Den oppføringen er ikke tilgjengelig. Den kan være arkivert, eller du har kanskje ikke tilgang til den.</translation>
    </message>
    <message>
        <source>That isn't available. It may have been merged or deleted, or you may not have access to it.</source>
        <translation>Det er ikke tilgjengelig. Det kan være slått sammen eller slettet, eller du har kanskje ikke tilgang til det.</translation>
    </message>
    <message>
        <source>The server's list of entries didn't move on to a new page, so reading stopped there. Some entries may be missing.</source>
        <translation>Serverens liste over oppføringer gikk ikke videre til en ny side, så lesingen stoppet der. Noen oppføringer kan mangle.</translation>
    </message>
</context>
</TS>
