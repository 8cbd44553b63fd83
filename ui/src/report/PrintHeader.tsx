import { getCompany } from "../company";
import { Logo } from "../widgets/Logo";
import { Ltr, Mixed } from "../widgets/Mixed";

// The letterhead of printed pages; hidden on screen.
export function PrintHeader() {
  const c = getCompany();
  if (!c || !c.name) {
    return (
      <div className="print-only print-header">
        <div className="ph-name">Varlo</div>
      </div>
    );
  }
  // Numbers with hyphens read in their own order only when set apart.
  const contact = c.address || c.phone ? (
    <>
      <Mixed text={c.address} />
      {c.address && c.phone ? " — " : null}
      {c.phone ? (
        <>
          {"ت: "}
          <Ltr text={c.phone} />
        </>
      ) : null}
    </>
  ) : null;
  const hasNumbers = Boolean(c.tax_id || c.commercial_reg);
  return (
    <div className="print-only print-header">
      <div className="ph-row">
        <div className="ph-main">
          <div className="ph-name">{c.name}</div>
          {c.activity ? (
            <div className="ph-line">
              <Mixed text={c.activity} />
            </div>
          ) : null}
          {contact ? <div className="ph-line">{contact}</div> : null}
        </div>
        {hasNumbers ? (
          <div className="ph-numbers">
            {c.tax_id ? (
              <div>
                رقم التسجيل الضريبي: <Ltr text={c.tax_id} />
              </div>
            ) : null}
            {c.commercial_reg ? (
              <div>
                سجل تجاري: <Ltr text={c.commercial_reg} />
              </div>
            ) : null}
          </div>
        ) : null}
      </div>
      <div className="ph-rule" />
    </div>
  );
}

export function PrintFooter() {
  const c = getCompany();
  return (
    <div className="print-only print-footer">
      {c?.footer ? (
        <div>
          <Mixed text={c.footer} />
        </div>
      ) : null}
      <div className="pf-made">
        <Logo size={12} /> اتعمل بـ Varlo
      </div>
    </div>
  );
}
