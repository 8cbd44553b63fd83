// The company record that printed pages carry in their letterhead. The shell
// stores it each time it reads `info`.

export interface Company {
  name: string;
  activity: string;
  phone: string;
  address: string;
  tax_id: string;
  commercial_reg: string;
  footer: string;
}

let slot: Company | null = null;

export function setCompany(company: Company | null): void {
  slot = company;
}

export function getCompany(): Company | null {
  return slot;
}
