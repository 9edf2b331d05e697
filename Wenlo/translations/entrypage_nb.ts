<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>Wenlo</name>
    <message>
        <source>A proposed change is waiting for review.</source>
        <translation>En foreslått endring venter på gjennomgang.</translation>
    </message>
    <message>
        <source>An admin reviews it before it&apos;s published. Markdown works: # headings, - lists, **bold**.</source>
        <translation>En administrator går gjennom den før den publiseres. Markdown virker: # overskrifter, - lister, **fet**.</translation>
    </message>
    <message>
        <source>An admin will review it.</source>
        <translation>En administrator går gjennom den.</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Arkiver</translation>
    </message>
    <message>
        <source>Archived</source>
        <translation>Arkivert</translation>
    </message>
    <message>
        <source>Change type</source>
        <translation>Endre type</translation>
    </message>
    <message>
        <source>Change type…</source>
        <translation>Endre type…</translation>
    </message>
    <message>
        <source>Change “%1” to another type</source>
        <translation>Endre «%1» til en annen type</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Velg…</translation>
    </message>
    <message>
        <source>Couldn&apos;t load entry</source>
        <translation>Kunne ikke laste oppføringen</translation>
    </message>
    <message>
        <source>Edit the entry in place. Saving creates a new version.</source>
        <translation>Rediger oppføringen der den står. Når du lagrer, lages en ny versjon.</translation>
    </message>
    <message>
        <source>From %1 to</source>
        <translation>Fra %1 til</translation>
    </message>
    <message>
        <source>Hide history</source>
        <translation>Skjul historikk</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historikk</translation>
    </message>
    <message>
        <source>It has no content yet.</source>
        <translation>Den har ikke noe innhold ennå.</translation>
    </message>
    <message>
        <source>It keeps its history, sources and links. Its content becomes a new version of the new type.</source>
        <translation>Den beholder historikken, kildene og lenkene sine. Innholdet blir en ny versjon av den nye typen.</translation>
    </message>
    <message>
        <source>Kept: %1</source>
        <translation>Beholdes: %1</translation>
    </message>
    <message>
        <source>Make this entry another kind, e.g. a policy into a playbook</source>
        <translation>Gjør oppføringen til en annen type, for eksempel en retningslinje til en håndbok</translation>
    </message>
    <message>
        <source>More actions</source>
        <translation>Flere handlinger</translation>
    </message>
    <message>
        <source>Moved into notes: %1</source>
        <translation>Flyttes til notatene: %1</translation>
    </message>
    <message>
        <source>Nothing changes in the entry; Wenlo notes who checked it and when, and asks again in 90 days.</source>
        <translation>Ingenting i oppføringen endres; Wenlo noterer hvem som sjekket den og når, og spør igjen om 90 dager.</translation>
    </message>
    <message>
        <source>Nothing has changed yet</source>
        <translation>Ingenting er endret ennå</translation>
    </message>
    <message>
        <source>Only admins and owners can change who can see this entry.</source>
        <translation>Bare administratorer og eiere kan endre hvem som kan se denne oppføringen.</translation>
    </message>
    <message>
        <source>Only admins and owners can rename a shared entry. Keep the old title, or ask one of them.</source>
        <translation>Bare administratorer og eiere kan gi en delt oppføring nytt navn. Behold den gamle tittelen, eller spør en av dem.</translation>
    </message>
    <message>
        <source>Only the person responsible for this entry can make it visible to themselves only.</source>
        <translation>Bare den som er ansvarlig for denne oppføringen, kan gjøre den synlig bare for seg selv.</translation>
    </message>
    <message>
        <source>Publish %1</source>
        <translation>Publiser %1</translation>
    </message>
    <message>
        <source>Publish it now, or send it for review so someone looks first. Markdown works: # headings, - lists, **bold**.</source>
        <translation>Publiser den nå, eller send den til gjennomgang så noen ser på den først. Markdown virker: # overskrifter, - lister, **fet**.</translation>
    </message>
    <message>
        <source>Rename it</source>
        <translation>Gi nytt navn</translation>
    </message>
    <message>
        <source>Renaming doesn&apos;t create a new version.</source>
        <translation>Et nytt navn lager ingen ny versjon.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Gjenopprett</translation>
    </message>
    <message>
        <source>Review changes</source>
        <translation>Gå gjennom endringer</translation>
    </message>
    <message>
        <source>Review the proposed changes</source>
        <translation>Gå gjennom de foreslåtte endringene</translation>
    </message>
    <message>
        <source>Review the waiting changes first</source>
        <translation>Gå gjennom de ventende endringene først</translation>
    </message>
    <message>
        <source>Review…</source>
        <translation>Gå gjennom…</translation>
    </message>
    <message>
        <source>Revise with Wenlo</source>
        <translation>Revider med Wenlo</translation>
    </message>
    <message>
        <source>Save %1 and leave it waiting in Review</source>
        <translation>Lagre %1 og la den vente i Gjennomgang</translation>
    </message>
    <message>
        <source>Send for review</source>
        <translation>Send til gjennomgang</translation>
    </message>
    <message>
        <source>Send it for review?</source>
        <translation>Sende den til gjennomgang?</translation>
    </message>
    <message>
        <source>Show history</source>
        <translation>Vis historikk</translation>
    </message>
    <message>
        <source>Show version history</source>
        <translation>Vis versjonshistorikk</translation>
    </message>
    <message>
        <source>Submit for review</source>
        <translation>Send inn til gjennomgang</translation>
    </message>
    <message>
        <source>This entry is waiting for its first approval.</source>
        <translation>Denne oppføringen venter på sin første godkjenning.</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Tittel</translation>
    </message>
    <message>
        <source>Updated %1</source>
        <translation>Oppdatert %1</translation>
    </message>
    <message>
        <source>Verified %1</source>
        <translation>Bekreftet %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versjon %1</translation>
    </message>
    <message>
        <source>Visibility</source>
        <translation>Synlighet</translation>
    </message>
    <message>
        <source>Wenlo reads it, asks what has changed and drafts a new version for review</source>
        <translation>Wenlo leser den, spør hva som er endret og skriver et utkast til en ny versjon som skal gjennomgås</translation>
    </message>
    <message>
        <source>You&apos;re editing. Saving creates %1.</source>
        <translation>Du redigerer. Når du lagrer, lages %1.</translation>
    </message>
    <message>
        <source>You&apos;re renaming it. The content stays as it is; the new title shows at once.</source>
        <translation>Du gir den nytt navn. Innholdet blir som det er; den nye tittelen vises med en gang.</translation>
    </message>
    <message>
        <source>Your company reviews changes before they&apos;re shared. The content goes in as a new version for an admin to approve; until then others see the entry but not its content. Your private versions stay yours.</source>
        <translation>Selskapet ditt går gjennom endringer før de deles. Innholdet legges inn som en ny versjon som en administrator godkjenner; inntil da ser andre oppføringen, men ikke innholdet. Dine private versjoner forblir dine.</translation>
    </message>
    <message>
        <source>a new version</source>
        <translation>en ny versjon</translation>
    </message>
    <message>
        <source>version %1</source>
        <translation>versjon %1</translation>
    </message>
    <message>
        <source>Changes not saved</source>
        <translation>Endringene ble ikke lagret</translation>
    </message>
    <message>
        <source>Your changes to “%1” weren&apos;t saved.</source>
        <translation>Endringene dine i «%1» ble ikke lagret.</translation>
    </message>
    <message>
        <source>You left its workspace before they were sent. What you wrote is under Show Details, to copy.</source>
        <translation>Du forlot arbeidsområdet før de ble sendt. Det du skrev, står under Vis detaljer, så du kan kopiere det.</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(tomt)</translation>
    </message>
    <message>
        <source>Some of your changes to “%1” weren&apos;t saved.</source>
        <translation>Noen av endringene dine i «%1» ble ikke lagret.</translation>
    </message>
    <message>
        <source>Its fields were saved, but you left its workspace before its title and visibility were sent.</source>
        <translation>Feltene ble lagret, men du forlot arbeidsområdet før tittelen og synligheten ble sendt.</translation>
    </message>
    <message>
        <source>The entry was saved, but you left its workspace before it was linked.</source>
        <translation>Oppføringen ble lagret, men du forlot arbeidsområdet før koblingen ble sendt.</translation>
    </message>
</context>
</TS>
