import { getCompany } from "../company";
import { Logo } from "../widgets/Logo";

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
  const contact = [c.address, c.phone ? "ت: " + c.phone : ""].filter(Boolean).join(" — ");
  const hasNumbers = Boolean(c.tax_id || c.commercial_reg);
  return (
    <div className="print-only print-header">
      <div className="ph-row">
        <div className="ph-main">
          <div className="ph-name">{c.name}</div>
          {c.activity ? <div className="ph-line">{c.activity}</div> : null}
          {contact ? <div className="ph-line">{contact}</div> : null}
        </div>
        {hasNumbers ? (
          <div className="ph-numbers">
            {c.tax_id ? <div>رقم التسجيل الضريبي: {c.tax_id}</div> : null}
            {c.commercial_reg ? <div>سجل تجاري: {c.commercial_reg}</div> : null}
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
      {c?.footer ? <div>{c.footer}</div> : null}
      <div className="pf-made">
        <Logo size={12} /> اتعمل بـ Varlo
      </div>
    </div>
  );
}
